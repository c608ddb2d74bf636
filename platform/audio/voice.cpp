/*
 * Adds one voice to a stereo buffer, reading the clip at a fractional position that is stored back
 * only while the voice keeps playing. A false result means that it has ended or that its clip is
 * empty.
 */
#include "platform/audio/voice.h"

#include <cmath>

namespace Audio::Detail {

namespace {

// Brings a position past the end back into the clip; exact for whole steps.
double Wrap(double pos, double length) {
    pos -= length;
    // Takes off any further lengths: position 10.5 in a 4-frame clip is 6.5 after the subtraction,
    // then 2.5.
    if (pos >= length) pos = std::fmod(pos, length);
    return pos;
}

}  // namespace

bool MixVoice(Voice& voice, bool loop, double step, float gain, float* out, int64_t frames) {
    const AudioClip& clip = *voice.clip;
    const int64_t length = clip.samples();
    if (length <= 0) return false;
    // Written as a negation so that a NaN step is held too.
    if (!(step > 0)) return true;
    const auto lengthD = static_cast<double>(length);
    double pos = voice.position;

    if (gain == 0.0f) {
        // Silent: only the position moves.
        pos += step * static_cast<double>(frames);
        if (pos >= lengthD) {
            if (!loop) return false;
            pos = std::fmod(pos, lengthD);
        }
        voice.position = pos;
        return true;
    }

    const float* data = clip.data().data();
    const int channels = clip.channels();
    const int right = channels > 1 ? 1 : 0;
    for (int64_t i = 0; i < frames; ++i) {
        if (pos >= lengthD) {
            if (!loop) return false;
            pos = Wrap(pos, lengthD);
        }
        auto i0 = static_cast<int64_t>(pos);
        auto frac = static_cast<float>(pos - static_cast<double>(i0));
        const float* a = data + i0 * channels;
        float l = a[0], r = a[right];
        if (frac != 0.0f) {
            // The last frame blends into frame 0 when looping, otherwise into itself: at position
            // 9.5 of 10 frames, i1 is 0 or 9.
            int64_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : length - 1);
            const float* b = data + i1 * channels;
            l += (b[0] - l) * frac;
            r += (b[right] - r) * frac;
        }
        out[2 * i] += l * gain;
        out[2 * i + 1] += r * gain;
        pos += step;
    }
    // Checked again so that a voice running out exactly at the buffer's end is reported finished
    // now, not on the next call.
    if (pos >= lengthD) {
        if (!loop) return false;
        pos = Wrap(pos, lengthD);
    }
    voice.position = pos;
    return true;
}

}  // namespace Audio::Detail
