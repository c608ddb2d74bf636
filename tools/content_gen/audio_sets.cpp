/*
 * Synthesizes the game's sound clips from notes, sweeps and seeded noise, and packs them into
 * files. Small instrument helpers add single hits to a Sound; each clip builder creates a Sound,
 * layers such hits on it and calls Normalize last, so the level applies to the finished mix.
 * AudioSets runs the builders and groups the results under asset keys, and AudioSetFiles turns one
 * group into WAV files plus an index. The chest music layers share one length, tempo and chord
 * table, so a change to those constants affects them together.
 */
#include "tools/content_gen/audio_sets.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>

namespace ContentGen {

namespace {

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 11025;

// The chest music: 96 beats a minute, a segment is two bars of four beats.
constexpr double kBeat = 60.0 / 96.0;
// 8 * 0.625 s = 5 s. The chest loops rely on this: 16 eighths of 0.3125 s or 32 sixteenths of
// 0.15625 s fill it exactly.
constexpr double kSegment = 8 * kBeat;

// Equal temperament: note 69 is 440 Hz and 12 notes up doubles the frequency, so 81 gives 880 Hz
// and 60 about 261.6 Hz.
double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Two bars of C, A minor, F and G, two beats each: root, third, fifth.
constexpr int kChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};

const Envelope kPluck{0.002, 0.22, 0.03};
const Envelope kBell{0.002, 0.6, 0.05};
const Envelope kPad{0.25, 0, 0.35};

void Marimba(Sound& s, double t, int note, float amp, double length = 0.5) {
    s.AddNote(t, length, Midi(note), amp, kPluck, {{1, 1, 1}, {4, 0.25f, 0.3}, {9.9, 0.08f, 0.15}});
}

// A note lasts 1.2 s whatever the clip's length, so in a short clip such as GetGem's 0.6 s it runs
// past the end.
void Glock(Sound& s, double t, int note, float amp) {
    s.AddNote(t, 1.2, Midi(note), amp, kBell, {{1, 1, 1}, {2.76, 0.35f, 0.5}, {5.4, 0.15f, 0.3}});
}

void Strings(Sound& s, double t, double length, int note, float amp) {
    s.AddNote(t, length, Midi(note), amp, kPad,
              {{1, 1, 1}, {2, 0.5f, 1}, {3, 0.3f, 1}, {4, 0.2f, 1}, {1.003, 0.6f, 1}});
}

// Callers pass a different seed for each hit, so that repeated shakes do not all use the same
// noise.
void Shake(Sound& s, double t, float amp, uint32_t seed) {
    s.AddNoise(t, 0.07, amp, {0.004, 0.025, 0.01}, 0, 2400, seed);
}

void Kick(Sound& s, double t, float amp) {
    s.AddSweep(t, 0.28, 130, 45, amp, {0.002, 0.09, 0.03});
}

// Two layers at the same start: a noise burst for the rattle and a shorter 190 Hz note at half the
// level for the body.
void Snare(Sound& s, double t, float amp, uint32_t seed) {
    s.AddNoise(t, 0.2, amp, {0.001, 0.06, 0.03}, 4000, 300, seed);
    s.AddNote(t, 0.12, 190, amp * 0.5f, {0.001, 0.04, 0.02});
}

// Every chest music builder starts from this, which keeps the layers equal in rate and length so
// that they can be played together.
Sound Segment() {
    return Sound(kMusicRate, kSegment);
}

// --- chest music --------------------------------------------------------------

Sound LoopMarimba() {
    Sound s = Segment();
    for (int eighth = 0; eighth < 16; ++eighth) {
        const int* chord = kChords[eighth / 4];
        const int pattern[4] = {0, 1, 2, 1};
        // Four eighths make the two beats of a chord, and the pattern walks root, third, fifth,
        // third an octave above the table. Eighth 5, for example, picks chord 1 (A minor), pattern
        // entry 1, note 60 + 12 = 72, at 1.5625 s; being odd it falls between beats and gets the
        // softer 0.6.
        Marimba(s, eighth * kBeat / 2, chord[pattern[eighth % 4]] + 12, eighth % 2 ? 0.6f : 0.9f);
    }
    s.Normalize(0.8f);
    return s;
}

Sound LoopStrings() {
    Sound s = Segment();
    for (int c = 0; c < 4; ++c) {
        // Chords start 1.25 s apart but last 1.35 s, so each one overlaps the next by 0.1 s and
        // leaves no gap at the change.
        for (int note : kChords[c])
            Strings(s, c * 2 * kBeat, 2 * kBeat + 0.1, note, 0.3f);
    }
    s.Normalize(0.7f);
    return s;
}

Sound LoopGlockenspiel() {
    Sound s = Segment();
    // One note a beat, two for each entry of kChords, all of them chord tones: 79 and 76 over C,
    // 81 and 76 over A minor, 77 and 81 over F, 79 and 74 over G. A change to the chords needs a
    // matching change here.
    const int melody[8] = {79, 76, 81, 76, 77, 81, 79, 74};
    for (int beat = 0; beat < 8; ++beat)
        Glock(s, beat * kBeat, melody[beat], 0.8f);
    s.Normalize(0.7f);
    return s;
}

Sound LoopShaker() {
    Sound s = Segment();
    for (int sixteenth = 0; sixteenth < 32; ++sixteenth)
        Shake(s, sixteenth * kBeat / 4, sixteenth % 2 ? 1.0f : 0.55f, 1000u + sixteenth);
    s.Normalize(0.6f);
    return s;
}

Sound LoopDrum() {
    Sound s = Segment();
    for (int beat = 0; beat < 8; ++beat) {
        // Beats count from 0, so the kick falls on the first and third beat of each bar and the
        // snare on the second and fourth.
        if (beat % 2 == 0) {
            Kick(s, beat * kBeat, 1.0f);
        } else {
            Snare(s, beat * kBeat, 0.7f, 2000u + beat);
        }
    }
    // An extra, softer kick half a beat before the end leads back into the loop. It starts at
    // 4.6875 s and lasts 0.28 s, so it still finishes inside the 5 s segment.
    Kick(s, 7.5 * kBeat, 0.6f);
    s.Normalize(0.8f);
    return s;
}

Sound IntroMarimba() {
    Sound s = Segment();
    // Eight rising eighths fill the first bar; four quarter notes on the G chord fill the second,
    // where i % 3 returns to the root for the fourth. G leads into the C that opens the loops.
    const int rise[8] = {60, 64, 67, 72, 64, 67, 72, 76};
    for (int i = 0; i < 8; ++i)
        Marimba(s, i * kBeat / 2, rise[i], 0.8f);
    for (int i = 0; i < 4; ++i)
        Marimba(s, 4 * kBeat + i * kBeat, kChords[3][i % 3] + 12, 0.7f);
    s.Normalize(0.8f);
    return s;
}

Sound IntroStrings() {
    Sound s = Segment();
    // C for the first bar, held 0.1 s into the second to cover the change, then G, which stops
    // exactly at the end of the segment.
    for (int note : kChords[0])
        Strings(s, 0, 4 * kBeat + 0.1, note, 0.3f);
    for (int note : kChords[3])
        Strings(s, 4 * kBeat, 4 * kBeat, note, 0.3f);
    s.Normalize(0.7f);
    return s;
}

Sound EndingMarimba() {
    Sound s = Segment();
    // The six falling eighths end before the third beat is over, leaving a short rest until the
    // closing C chord at beat 4.
    const int fall[6] = {84, 79, 76, 72, 67, 64};
    for (int i = 0; i < 6; ++i)
        Marimba(s, i * kBeat / 2, fall[i], 0.8f);
    for (int note : kChords[0])
        Marimba(s, 4 * kBeat, note + 12, 0.8f, 1.5);
    s.Normalize(0.8f);
    return s;
}

Sound EndingStrings() {
    Sound s = Segment();
    for (int note : kChords[2])
        Strings(s, 0, 4 * kBeat + 0.1, note, 0.3f);
    // The last chord calls AddNote directly because it needs its own envelope, with 2.0 as the
    // last value where kPad has 0.35; Strings always uses kPad.
    for (int note : kChords[0]) {
        s.AddNote(4 * kBeat, 4 * kBeat, Midi(note), 0.3f, {0.2, 0, 2.0},
                  {{1, 1, 1}, {2, 0.5f, 1}, {3, 0.3f, 1}, {1.003, 0.6f, 1}});
    }
    s.Normalize(0.7f);
    return s;
}

Sound EndingShaker() {
    Sound s = Segment();
    // Sixteen sixteenths cover only the first bar. A single hit then lands on beat 4 together with
    // the final marimba and string chords.
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
        Shake(s, sixteenth * kBeat / 4, sixteenth % 2 ? 1.0f : 0.55f, 3000u + sixteenth);
    Shake(s, 4 * kBeat, 1.0f, 3100u);
    s.Normalize(0.6f);
    return s;
}

// --- island ambience ------------------------------------------------------------

Sound IslandBgm() {
    Sound s(kMusicRate, 8.0);
    // Set before any note is added. The last pad starts at 6.0 s and lasts 2.4 s, so it crosses
    // the 8 s end by 0.4 s, and that overhang is what wrapping is for.
    s.SetWrap(true);
    for (int c = 0; c < 4; ++c) {
        for (int note : kChords[c]) {
            s.AddNote(c * 2.0, 2.4, Midi(note), 0.25f, {0.5, 0, 0.8}, {{1, 1, 1}, {2, 0.25f, 1}});
        }
        const int* chord = kChords[c];
        Marimba(s, c * 2.0, chord[2] + 12, 0.35f, 0.9);
        Marimba(s, c * 2.0 + 1.0, chord[1] + 12, 0.25f, 0.9);
    }
    s.Normalize(0.6f);
    return s;
}

// Renders 0.5 s more than the 6 s loop, as material for CrossfadeEnds to blend the ends with.
// Swells are counted per 6 s, not per rendered length: 1 and 2 become 1/6 and 1/3 a second. The
// crossfade comes before Normalize because blending changes the levels.
Sound Wind(uint32_t seed, double low, double high, double swells) {
    constexpr double kLength = 6.0, kFade = 0.5;
    Sound s(kMusicRate, kLength + kFade);
    s.AddNoise(0, kLength + kFade, 1.0f, {0, 0, 0}, low, high, seed, 0.7f, swells / kLength);
    s.CrossfadeEnds(kFade);
    s.Normalize(0.6f);
    return s;
}

// Two swells of 3 s back to back fill the clip; the second is a little quieter and uses another
// seed, so it does not repeat the first.
Sound Wave() {
    Sound s(kMusicRate, 6.0);
    s.AddNoise(0, 3.0, 1.0f, {1.1, 0, 1.7}, 1200, 60, 51);
    s.AddNoise(3.0, 3.0, 0.8f, {1.0, 0, 1.8}, 900, 60, 52);
    s.Normalize(0.6f);
    return s;
}

Sound Lake() {
    constexpr double kLength = 4.0, kFade = 0.4;
    Sound s(kMusicRate, kLength + kFade);
    s.AddNoise(0, kLength + kFade, 0.6f, {0, 0, 0}, 320, 40, 61);
    // The drops lie between 0.4 s and 3.37 s, clear of the first and last 0.4 s of the 4.4 s
    // buffer, so the crossfade does not blend them.
    for (double t : {0.4, 1.5, 2.2, 3.3})
        s.AddSweep(t, 0.07, 700, 1500, 0.25f, {0.002, 0.02, 0.01});
    s.CrossfadeEnds(kFade);
    s.Normalize(0.5f);
    return s;
}

Sound Bell() {
    Sound s(kMusicRate, 3.0);
    s.AddNote(0, 3.0, 660, 1.0f, {0.002, 0.8, 0.2},
              {{1, 1, 1}, {2.0, 0.5f, 0.7}, {2.76, 0.4f, 0.5}, {5.4, 0.2f, 0.25}});
    s.Normalize(0.7f);
    return s;
}

// Each call glides from f0 to f1, so f0 < f1 chirps upwards and f0 > f1 downwards. Keep gap above
// length, or calls overlap, and keep 0.05 + (calls - 1) * gap + length within 1.2 s: six calls
// with gap 0.08 and length 0.05 end at 0.5 s.
Sound Bird(int calls, double f0, double f1, double gap, double length) {
    Sound s(kEffectRate, 1.2);
    for (int i = 0; i < calls; ++i)
        s.AddSweep(0.05 + i * gap, length, f0, f1, 0.8f, {0.005, 0, length * 0.4});
    s.Normalize(0.6f);
    return s;
}

Sound NewResident() {
    Sound s(kEffectRate, 1.2);
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        Marimba(s, i * 0.11, notes[i], 0.8f, 0.8);
    for (int note : {72, 76, 79})
        Glock(s, 0.45, note + 12, 0.3f);
    s.Normalize(0.8f);
    return s;
}

Sound ResidentJumping() {
    Sound s(kEffectRate, 0.35);
    s.AddSweep(0, 0.35, 220, 700, 0.8f, {0.005, 0.15, 0.05});
    s.Normalize(0.7f);
    return s;
}

// --- effects ---------------------------------------------------------------------

Sound Tap() {
    Sound s(kEffectRate, 0.09);
    s.AddNote(0, 0.09, 1200, 0.8f, {0.001, 0.02, 0.01}, {{1, 1, 1}, {2, 0.3f, 0.5}});
    s.Normalize(0.7f);
    return s;
}

Sound Cancel() {
    Sound s(kEffectRate, 0.2);
    s.AddNote(0, 0.09, 740, 0.8f, {0.001, 0.04, 0.01});
    // Starts 0.01 s before the first note ends, so the two lower into each other without a break,
    // and ends exactly with the clip.
    s.AddNote(0.08, 0.12, 520, 0.8f, {0.001, 0.05, 0.02});
    s.Normalize(0.7f);
    return s;
}

Sound GetGem() {
    Sound s(kEffectRate, 0.6);
    const int notes[4] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        Glock(s, i * 0.06, notes[i], 0.6f);
    s.AddNoise(0, 0.3, 0.15f, {0.01, 0.1, 0.05}, 0, 5000, 71);
    s.Normalize(0.7f);
    return s;
}

Sound Photo() {
    Sound s(kEffectRate, 0.35);
    s.AddNoise(0, 0.05, 1.0f, {0.001, 0.015, 0.01}, 0, 1500, 81);
    // The second, quieter burst starts 0.07 s after the first has ended, which makes two separate
    // clicks.
    s.AddNoise(0.12, 0.07, 0.8f, {0.001, 0.02, 0.01}, 0, 1000, 82);
    s.Normalize(0.7f);
    return s;
}

Sound GetKey() {
    Sound s(kEffectRate, 0.8);
    const int notes[3] = {79, 84, 88};
    for (int i = 0; i < 3; ++i)
        Glock(s, i * 0.09, notes[i], 0.7f);
    s.AddNoise(0.2, 0.4, 0.12f, {0.05, 0.1, 0.1}, 0, 5000, 91);
    s.Normalize(0.7f);
    return s;
}

Sound Bubble(double length, double f0, double f1) {
    Sound s(kEffectRate, length);
    s.AddSweep(0, length, f0, f1, 0.8f, {0.01, length / 3, 0.05});
    s.Normalize(0.7f);
    return s;
}

// The variants differ in the noise seed, in one frequency limit of the noise, and in the optional
// bubbles. Those rise in pitch one after the other: the third (i = 2) starts at 0.35 s and sweeps
// from 800 to 1500 Hz.
Sound Explode(uint32_t seed, double low, bool bubbles) {
    Sound s(kEffectRate, 0.6);
    s.AddNoise(0, 0.6, 1.0f, {0.002, 0.12, 0.05}, low, 80, seed);
    s.AddSweep(0, 0.3, 120, 50, 0.8f, {0.002, 0.1, 0.05});
    if (bubbles) {
        for (int i = 0; i < 3; ++i)
            s.AddSweep(0.15 + i * 0.1, 0.08, 500 + 150 * i, 1100 + 200 * i, 0.3f,
                       {0.003, 0.03, 0.02});
    }
    s.Normalize(0.8f);
    return s;
}

Sound ExplodeEnd() {
    Sound s(kEffectRate, 1.0);
    // Each sweep falls and starts lower than the one before: the first goes from 900 to 400 Hz,
    // the fifth from 500 to 200 Hz at 0.64 s.
    for (int i = 0; i < 5; ++i)
        s.AddSweep(i * 0.16, 0.12, 900 - 100 * i, 400 - 50 * i, 0.4f, {0.005, 0.05, 0.03});
    s.AddNoise(0, 1.0, 0.3f, {0.05, 0.4, 0.3}, 800, 60, 101);
    s.Normalize(0.7f);
    return s;
}

Sound ComponentFlash() {
    Sound s(kEffectRate, 0.6);
    const int notes[6] = {88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 6; ++i)
        Glock(s, i * 0.05, notes[i], 0.4f);
    s.Normalize(0.7f);
    return s;
}

Sound Arrow() {
    Sound s(kEffectRate, 0.3);
    s.AddNoise(0, 0.3, 1.0f, {0.12, 0, 0.15}, 3000, 600, 111);
    s.Normalize(0.6f);
    return s;
}

Sound GetReward() {
    Sound s(kEffectRate, 1.3);
    const int notes[3] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        Marimba(s, i * 0.12, notes[i], 0.7f, 0.6);
    // The chord enters at 0.36 s, where a fourth note of the 0.12 s run would come, and ends at
    // 1.26 s, just inside the 1.3 s clip.
    for (int note : {72, 76, 79, 84}) {
        s.AddNote(0.36, 0.9, Midi(note), 0.3f, {0.02, 0.5, 0.2},
                  {{1, 1, 1}, {2, 0.4f, 0.6}, {3, 0.2f, 0.4}});
    }
    s.Normalize(0.8f);
    return s;
}

Sound OpenChest() {
    Sound s(kEffectRate, 1.0);
    s.AddSweep(0, 0.35, 160, 110, 0.6f, {0.02, 0, 0.08});
    s.AddNoise(0, 0.35, 0.3f, {0.02, 0.2, 0.08}, 900, 100, 121);
    // The chimes begin at 0.35 s, the moment the low sweep and the noise stop, and climb in steps
    // of four semitones: 84, 88, 92, 96.
    for (int i = 0; i < 4; ++i)
        Glock(s, 0.35 + i * 0.07, 84 + 4 * i, 0.5f);
    s.Normalize(0.8f);
    return s;
}

}  // namespace

std::string ClipFileName(const std::string& name) {
    std::string file;
    for (char ch : name)
        file += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return file + ".wav";
}

// Every call renders all the clips again, so keep the result rather than calling it repeatedly.
// The names are data: their exact spelling goes into the index and, in lower case, into the file
// names. The lists are not sorted by name throughout, so do not reorder them.
std::vector<AudioSet> AudioSets() {
    std::vector<AudioSet> sets;
    sets.push_back({"general/audio_sets",
                    {{"CANCEL_BTN", 1.0f, Cancel()},
                     {"GET_GEM", 1.0f, GetGem()},
                     {"PHOTO", 1.0f, Photo()},
                     {"TAP_BTN", 1.0f, Tap()}}});
    sets.push_back({"home/audio_sets",
                    {{"GET_KEY", 1.0f, GetKey()},
                     {"WATERBALL_COME_OUT", 1.0f, Bubble(0.5, 300, 900)},
                     {"WATERBALL_EXPODE_A", 1.0f, Explode(131, 2000, false)},
                     {"WATERBALL_EXPODE_B", 1.0f, Explode(132, 3500, true)},
                     {"WATERBALL_EXPODE_END", 1.0f, ExplodeEnd()}}});
    sets.push_back({"island/audio_sets",
                    {{"ISLAND_BELL", 1.0f, Bell()},
                     {"ISLAND_BGM_SOFT", 1.0f, IslandBgm()},
                     {"ISLAND_BRID_1", 1.0f, Bird(3, 2600, 3800, 0.16, 0.09)},
                     {"ISLAND_BRID_2", 1.0f, Bird(6, 3400, 2500, 0.08, 0.05)},
                     {"ISLAND_LAKE", 1.0f, Lake()},
                     {"ISLAND_WAVE", 1.0f, Wave()},
                     {"ISLAND_WIND_1", 1.0f, Wind(141, 500, 80, 1)},
                     {"ISLAND_WIND_2", 1.0f, Wind(142, 900, 200, 2)},
                     {"NEW_RESIDENT", 1.0f, NewResident()},
                     {"RESIDENT_JUMPING", 1.0f, ResidentJumping()}}});
    sets.push_back({"chest_reward/audio_sets",
                    {{"COMONENT_FLASH", 1.0f, ComponentFlash()},
                     {"ARROW", 1.0f, Arrow()},
                     {"GET_REWARD", 1.0f, GetReward()},
                     {"OPEN_CHEST", 1.0f, OpenChest()}}});
    sets.push_back({"chest_music_player/audio_sets",
                    {{"ENDING_MARIMBA", 1.0f, EndingMarimba()},
                     {"ENDING_SHAKER", 1.0f, EndingShaker()},
                     {"ENDING_STRINGS", 1.0f, EndingStrings()},
                     {"INTRO_MARIMBA", 1.0f, IntroMarimba()},
                     {"INTRO_STRINGS", 1.0f, IntroStrings()},
                     {"LOOP_DRUM", 1.0f, LoopDrum()},
                     {"LOOP_GLOCKENSPIEL", 1.0f, LoopGlockenspiel()},
                     {"LOOP_MARIMBA", 1.0f, LoopMarimba()},
                     {"LOOP_SHAKER", 1.0f, LoopShaker()},
                     {"LOOP_STRINGS", 1.0f, LoopStrings()}}});
    return sets;
}

// One set of n clips gives n + 1 files, the WAVs in clip order and the index last. Names within a
// set must differ by more than case, since they are lowered to form the paths.
std::vector<GeneratedFile> AudioSetFiles(const AudioSet& set) {
    std::vector<GeneratedFile> files;
    // ordered_json keeps keys in insertion order, name, file, volume; the default json type would
    // sort them. The explicit array() makes a set without clips write [] rather than null.
    nlohmann::ordered_json clips = nlohmann::ordered_json::array();
    for (const AudioSetClip& clip : set.clips) {
        const std::string file = ClipFileName(clip.name);
        // A braced list of pairs that each start with a string becomes a JSON object. The same
        // file string goes into the index and the path below, so the two cannot drift apart.
        clips.push_back({{"name", clip.name}, {"file", file}, {"volume", clip.volume}});
        files.push_back({set.key + "/" + file, clip.sound.EncodeWav()});
    }
    const std::string index = nlohmann::ordered_json{{"clips", std::move(clips)}}.dump(2) + "\n";
    files.push_back({set.key + "/index.json", {index.begin(), index.end()}});
    return files;
}

}  // namespace ContentGen
