// Forward declarations of the audio module, for headers that only pass
// pointers or references around.
#pragma once

namespace Audio {

class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class AudioListener;
class AudioSink;
class NullSink;
class MemorySink;
class WavFileSink;
class SoftwareMixer;

}  // namespace Audio
