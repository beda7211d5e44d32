// The sparse coefficient arrays driven as libjpeg's coefficient controller
// drives them: which blocks come back whole, and what the others keep.

#include "platform/graphics/SparseCoefficients.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <set>
#include <tuple>

#include "tests/graphics/CoefficientArrays.h"
#include "tests/graphics/JpegTestFiles.h"

namespace {

using Blocks = std::set<std::tuple<int, JDIMENSION, JDIMENSION>>;

JpegRecipe Progressive(J_COLOR_SPACE input)
{
    return {.Width = 64, .Height = 48, .Input = input, .Progressive = true};
}

// The pixels read keep their blocks whole (in a subsampled component also
// the blocks of the samples on either side, which smooth upsampling blends
// in); every other block keeps its DC value and, for later scans of AC
// coefficients, which coefficients are nonzero (what two first scans of
// different bands made nonzero), also over a row without any. Pixels outside
// the picture keep nothing. The same with the masks packed, as a huge
// picture's are.
TEST(SparseCoefficients, KeepsWholeTheBlocksReadAndTheRestPacked)
{
    struct Case {
        const char* Name;
        J_COLOR_SPACE Input;
        std::vector<int> Columns, Rows;
        Blocks Whole;
    };
    const Case cases[] = {
        {"grey, two columns of one row", JCS_GRAYSCALE, {12, 13, 63}, {20}, {{0, 2, 1}, {0, 2, 7}}},
        {"4:2:0, chroma neighbours kept", JCS_RGB, {16}, {0}, {{0, 0, 2}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}}},
        {"4:2:0, a block's middle", JCS_RGB, {8}, {40}, {{0, 5, 1}, {1, 2, 0}, {2, 2, 0}}},
        {"outside the picture", JCS_RGB, {-1, 64, 1000}, {48}, {}},
    };
    for (const std::uint64_t maskLimit : {SparseCoefficients::MaskLimit, std::uint64_t{0}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (maskLimit ? "" : ", packed"));
            CoefficientArrays arrays(MakeJpeg(Progressive(c.Input)));
            SparseCoefficients sparse(&arrays.Info(), c.Columns, c.Rows, maskLimit);
            arrays.Request();
            arrays.WriteScans();
            EXPECT_EQ(arrays.Mismatches([&](int component, JDIMENSION row, JDIMENSION column) {
                return c.Whole.count({component, row, column}) > 0;
            }),
                "");
            EXPECT_FALSE(sparse.ScratchFailed());
        }
}

// An output pass may read two block rows beyond those it asks for, on
// either side (block smoothing reads their DC values): they are there.
TEST(SparseCoefficients, AnOutputPassSeesTheMarginRows)
{
    CoefficientArrays arrays(MakeJpeg(Progressive(JCS_GRAYSCALE)));
    SparseCoefficients sparse(&arrays.Info(), {12}, {20});
    arrays.Request();
    arrays.WriteScans();
    for (JDIMENSION row : {0u, 1u, 3u, 5u}) {
        SCOPED_TRACE(row);
        JBLOCKARRAY rows = arrays.Access(0, row, 1, false, 20, CoefficientArrays::Band::Dc);
        for (int offset = -2; offset <= 2; ++offset) {
            const auto other = static_cast<int>(row) + offset;
            if (other < 0 || other >= 6)
                continue;
            for (JDIMENSION column = 0; column < 8; ++column)
                EXPECT_EQ(rows[offset][column][0], Original(0, static_cast<JDIMENSION>(other), column, 0))
                    << offset << " " << column;
        }
        // The block kept whole, in a margin row or the row asked for.
        if (row <= 4) {
            for (int k = 0; k < DCTSIZE2; ++k)
                EXPECT_EQ(rows[2 - static_cast<int>(row)][1][k], Original(0, 2, 1, k)) << k;
        }
    }
}

// A file whose scans all came whole is not smoothed: its output pass gets
// the blocks kept whole of the rows it asks for, and around them rows of the
// window still (ASan tells a read outside it).
TEST(SparseCoefficients, ACompleteFileReadsNoMarginButStaysInTheWindow)
{
    CoefficientArrays arrays(MakeJpeg(Progressive(JCS_GRAYSCALE)));
    SparseCoefficients sparse(&arrays.Info(), {12}, {20});
    arrays.Request();
    arrays.WriteScans();
    int everyBitKnown[1][DCTSIZE2] = {};
    arrays.Info().coef_bits = everyBitKnown;
    JBLOCKARRAY rows = arrays.Access(0, 2, 1, false, 30, CoefficientArrays::Band::Dc);
    for (int k = 0; k < DCTSIZE2; ++k)
        EXPECT_EQ(rows[0][1][k], Original(0, 2, 1, k)) << k;
    for (int offset = -2; offset <= 2; ++offset) {
        ASSERT_NE(rows[offset], nullptr) << offset;
        [[maybe_unused]] volatile JCOEF read = rows[offset][7][63];
    }
    arrays.Info().coef_bits = nullptr;
}

// Accesses outside an array, or of more rows than it was asked for with,
// end decoding with JERR_BAD_VIRTUAL_ACCESS; other block-array requests go
// to libjpeg's own manager and work as before.
TEST(SparseCoefficients, BadAccessesFailAndOtherRequestsPassThrough)
{
    CoefficientArrays arrays(MakeJpeg(Progressive(JCS_GRAYSCALE)));
    SparseCoefficients sparse(&arrays.Info(), {0}, {0});
    arrays.Request();
    const std::pair<JDIMENSION, JDIMENSION> bad[] = {{0, 2}, {6, 1}, {7, 0}, {5, 2}, {0xFFFFFFFFu, 1}};
    for (const auto& [start, count] : bad) {
        SCOPED_TRACE(std::to_string(start) + "+" + std::to_string(count));
        try {
            arrays.Access(0, start, count, true, 1, CoefficientArrays::Band::Dc);
            ADD_FAILURE() << "accessed";
        } catch (const JpegFailure& failure) {
            EXPECT_EQ(failure.Code, JERR_BAD_VIRTUAL_ACCESS);
        }
    }
    EXPECT_FALSE(sparse.ScratchFailed());

    CoefficientArrays other(MakeJpeg(Progressive(JCS_GRAYSCALE)));
    SparseCoefficients installed(&other.Info(), {0}, {0});
    auto* common = reinterpret_cast<j_common_ptr>(&other.Info());
    jvirt_barray_ptr own = other.Info().mem->request_virt_barray(common, JPOOL_IMAGE, FALSE, 3, 4, 2);
    other.Info().mem->realize_virt_arrays(common);
    // Not zeroed: libjpeg wants the rows written from the first.
    other.Info().mem->access_virt_barray(common, own, 0, 2, TRUE);
    JBLOCKARRAY rows = other.Info().mem->access_virt_barray(common, own, 2, 2, TRUE);
    rows[1][2][63] = 1234;
    rows = other.Info().mem->access_virt_barray(common, own, 3, 1, FALSE);
    EXPECT_EQ(rows[0][2][63], 1234);
}

}
