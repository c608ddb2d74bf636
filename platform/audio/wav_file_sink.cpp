/*
 * Streams float frames into a 16-bit WAV file through libsndfile. Open, Write and Close share one
 * file handle: null means closed, which makes Write do nothing and Close repeatable, so the
 * destructor can call it after an explicit Close.
 */
#include "platform/audio/wav_file_sink.h"

#include <sndfile.h>

#include <filesystem>

#include "platform/engine/log.h"

namespace Audio {

WavFileSink::WavFileSink(std::string path) : _path(std::move(path)) {}

WavFileSink::~WavFileSink() {
    Close();
}

void WavFileSink::Open(int sampleRate, int channels) {
    Close();
    std::error_code ec;
    auto folder = std::filesystem::path(_path).parent_path();
    // A failure here stays unread in ec; if the folder is missing, sf_open fails below and that
    // error names the path.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(_path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw AudioSinkError("WAV sink '" + _path + "': cannot create: " + sf_strerror(nullptr));
    // Clip rather than wrap samples beyond full scale.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    _file = file;
    _frames = 0;
    // Rearms the single error report for the new file.
    _reportedWriteError = false;
}

void WavFileSink::Write(const float* samples, int64_t frames) {
    if (!_file || frames <= 0) return;
    sf_count_t written = sf_writef_float(_file, samples, frames);
    // A short write still counts the frames that got through.
    if (written > 0) _frames += written;
    if (written != frames && !_reportedWriteError) {
        _reportedWriteError = true;
        Engine::Log::Error("[Audio] WAV sink '" + _path +
                           "': write failed, audio is being lost: " + sf_strerror(_file));
    }
}

void WavFileSink::Close() {
    if (!_file) return;
    sf_close(_file);  // writes the final header
    _file = nullptr;
}

}  // namespace Audio
