/*
 * Write appends frames times channels samples until Close; Open starts afresh, so all kept samples
 * share one channel count.
 */
#include "platform/audio/audio_sink.h"

namespace Audio {

void MemorySink::Open(int sampleRate, int channels) {
    _sampleRate = sampleRate;
    _channels = channels;
    _samples.clear();
    _closed = false;
}

void MemorySink::Write(const float* samples, int64_t frames) {
    if (_closed || frames <= 0) return;
    _samples.insert(_samples.end(), samples, samples + frames * _channels);
}

}  // namespace Audio
