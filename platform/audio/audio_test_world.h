// Test fixture for mixing: a runtime on a manual clock with a world, the
// software mixer writing into a memory sink, and sources that do not play
// on wake.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/software_mixer.h"
#include "platform/engine/test_probe.h"

namespace Audio::Testing {

struct AudioWorld : Engine::Testing::WorldFixture {
    SoftwareMixer& mixer = SoftwareMixer::Current();
    MemorySink& sink = mixer.EmplaceSink<MemorySink>();

    AudioSource& MakeSource(std::string name = "Source") {
        auto& source = Make(std::move(name)).AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        return source;
    }

    // Every frame of the sink from `from` on equals `expected` on both channels.
    ::testing::AssertionResult FramesEqual(int64_t from, int64_t to, float expected,
                                           float tolerance = 1e-6f) const {
        for (int64_t i = from; i < to; ++i)
            for (int c = 0; c < 2; ++c)
                if (std::abs(sink.At(i, c) - expected) > tolerance)
                    return ::testing::AssertionFailure()
                           << "frame " << i << " channel " << c << " is " << sink.At(i, c)
                           << ", expected " << expected;
        return ::testing::AssertionSuccess();
    }
};

}  // namespace Audio::Testing
