// Coefficients kept whole that go to a scratch file: they come back as they
// would from memory, a file that fails ends decoding with its own error, and
// a fitted load then decodes the picture again in memory.

#include "platform/graphics/SparseCoefficients.h"

#include <gtest/gtest.h>

#include <jerror.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <numeric>

#include "platform/graphics/DecodeMemoryGate.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TGraphic.h"
#include "platform/graphics/TPicture.h"
#include "tests/graphics/CoefficientArrays.h"
#include "tests/graphics/DrawnTiles.h"
#include "tests/graphics/JpegTestFiles.h"
#include "tests/support/RunInChild.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

// From here on, the system call number call of this process fails with EIO
// (a disk that fails under the scratch file). False where filters cannot be
// set here.
bool FailSystemCall(int call)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// 3072 x 3072 greyscale of several scans: 384 x 384 blocks.
std::string LargeGrey()
{
    return WithFrameSize(MakeJpeg({.Width = 16, .Height = 16, .Input = JCS_GRAYSCALE, .Progressive = true}), 3072,
                         3072);
}

std::vector<int> Every(int count)
{
    std::vector<int> all(static_cast<std::size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// Every column of every row but block rows 100 ... 199: 13.9 MB of blocks
// kept whole, above what stays in memory.
const std::vector<int>& ReadRows()
{
    static const std::vector<int> rows = [] {
        std::vector<int> all = Every(3072);
        all.erase(all.begin() + 800, all.begin() + 1600);
        return all;
    }();
    return rows;
}

bool ReadWhole(int, JDIMENSION row, JDIMENSION)
{
    return row < 100 || row >= 200;
}

constexpr std::uint64_t WholeBytes = 384ull * 284 * sizeof(JBLOCK);

// The blocks kept whole come back the same from a scratch file as from
// memory; with the file, only a row of them is held in memory.
TEST(CoefficientSpill, BlocksKeptInAScratchFileComeBackAsFromMemory)
{
    TempDir dir;
    ScopedEnv folder("TMPDIR", dir.Str());
    for (bool scratch : {false, true}) {
        SCOPED_TRACE(scratch ? "scratch file" : "memory");
        CoefficientArrays arrays(LargeGrey());
        SparseCoefficients sparse(&arrays.Info(), Every(3072), ReadRows());
        if (scratch)
            sparse.UseScratchFiles();
        EXPECT_EQ(sparse.SpilledBytes(), WholeBytes);
        if (scratch)
            EXPECT_LT(sparse.MemoryBytes(), DecodeMemoryGate::SmallLimit);
        else
            EXPECT_GT(sparse.MemoryBytes(), WholeBytes);
        arrays.Request();
        arrays.WriteScans();
        EXPECT_EQ(arrays.Mismatches(ReadWhole), "");
        EXPECT_FALSE(sparse.ScratchFailed());
    }
}

// A scratch file that cannot be read or written ends decoding with
// JERR_TFILE_READ or JERR_TFILE_WRITE, and the arrays say that the scratch
// file failed.
TEST(CoefficientSpill, AFailingScratchFileEndsDecodingAndIsToldApart)
{
    TempDir dir;
    ScopedEnv folder("TMPDIR", dir.Str());
    const std::string bytes = LargeGrey();
    const std::pair<long, int> cases[] = {{SYS_pread64, JERR_TFILE_READ}, {SYS_pwrite64, JERR_TFILE_WRITE}};
    for (const auto& [call, code] : cases) {
        SCOPED_TRACE(code);
        const int status = RunForked([] { return true; }, [&, call = call, code = code] {
            CoefficientArrays arrays(bytes);
            SparseCoefficients sparse(&arrays.Info(), Every(3072), ReadRows());
            sparse.UseScratchFiles();
            arrays.Request();
            if (!FailSystemCall(static_cast<int>(call)))
                _exit(RunInChildDetail::CannotPrepare);
            try {
                arrays.WriteScans();
                std::fprintf(stderr, "decoded\n");
                return false;
            } catch (const JpegFailure& failure) {
                if (failure.Code != code || !sparse.ScratchFailed()) {
                    std::fprintf(stderr, "failed with #%d\n", failure.Code);
                    return false;
                }
            }
            return true;
        });
        if (status < 0)
            GTEST_SKIP() << "no system call filter can be set here";
        EXPECT_EQ(status, 0);
    }
}

// A fitted load whose scratch file fails halfway (every write to it fails)
// decodes the picture again with its coefficients in memory: the tile is
// the one of the whole picture, and nothing is raised.
TEST(CoefficientSpill, AFittedLoadWhoseScratchFileFailsDecodesAgainInMemory)
{
    TempDir dir;
    const JpegRecipe grey = LargeGreyProgressive();
    const std::string path = dir.WriteFile("grey.jpg", MakeJpeg(grey));
    const TSize size{100, 100};
    const std::vector<std::uint32_t> expected = Drawn(TPicture::LoadGraphic(path, {}).get(), size);
    const std::string scratch = dir.MakeDir("scratch");
    ScopedEnv folder("TMPDIR", scratch);
    const int status = RunForked([] { return FailSystemCall(SYS_pwrite64); }, [&] {
        try {
            return Drawn(TPicture::LoadGraphic(path, size).get(), size) == expected;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return false;
        }
    });
    if (status < 0)
        GTEST_SKIP() << "no system call filter can be set here";
    EXPECT_EQ(status, 0);
}

}
