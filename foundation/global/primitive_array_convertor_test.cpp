/*
 * Checks copying out and back, the empty array, and who frees the memory.
 */
#include "foundation/global/primitive_array_convertor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct Sample {
    int id;
    float weight;
    bool operator==(const Sample&) const = default;
};

TEST(PrimitiveArrayConvertor, CopiesAnArrayOutAndBackInOrder) {
    const std::vector<Sample> samples{{1, 0.5f}, {2, 1.5f}, {3, -2}};
    PrimitiveArrayConvertor<Sample> convertor(samples);
    EXPECT_TRUE(convertor.willFree());
    EXPECT_EQ(convertor.length(), 3u);
    EXPECT_EQ(convertor.ToPrimitiveArray(), samples);
    // Reads the raw memory directly: the third record, {3, -2}, must lie at index 2 as in a plain
    // array.
    EXPECT_EQ(static_cast<Sample*>(convertor.pointer())[2], samples[2]);
}

TEST(PrimitiveArrayConvertor, AnEmptyArrayGivesBackAnEmptyArray) {
    // With no elements the constructor returns before allocating; the pointer stays null, and
    // freeing null does nothing.
    PrimitiveArrayConvertor<Sample> convertor(std::vector<Sample>{});
    EXPECT_TRUE(convertor.ToPrimitiveArray().empty());
}

TEST(PrimitiveArrayConvertor, WrappedMemoryIsReadButNeverFreed) {
    std::vector<Sample> owned{{4, 4}, {5, 5}};
    {
        // The inner block ends the wrapper's life, so its destructor has run before owned is used
        // again.
        PrimitiveArrayConvertor<Sample> wrapper(owned.data(), owned.size());
        EXPECT_FALSE(wrapper.willFree());
        EXPECT_EQ(wrapper.ToPrimitiveArray(), owned);
    }
    // Still ours: a free by the wrapper would fail here under AddressSanitizer.
    owned[0].id = 9;
    EXPECT_EQ(owned[0].id, 9);
    EXPECT_THROW(PrimitiveArrayConvertor<Sample>(nullptr, 2), std::invalid_argument);
}

}  // namespace
