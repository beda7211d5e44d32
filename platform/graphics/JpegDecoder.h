#pragma once
// Decoding one JPEG stream with libjpeg (private to the graphics layer;
// TJPEGImage is its user).
//
// The constructor parses the header at once, so Width() and Height() are
// known before any pixel is decoded. Start() and ReadRow() then decode with
// fixed parameters: full size, block smoothing, the floating-point inverse
// DCT. Rows come out top to bottom:
//   - colour files (YCbCr or RGB) as libjpeg's JCS_RGB output, RGB triplets;
//   - greyscale files quantised by libjpeg to 236 grey levels (one pass,
//     Floyd-Steinberg dithering): one index a pixel into Palette(), which
//     holds libjpeg's colour map as 0x00RRGGBB words (R = G = B);
//   - CMYK and YCCK files as libjpeg's CMYK output, converted to RGB triplets
//     by R = (255 - C) × (255 - K) / 255 (likewise G from M, B from Y),
//     rounded. Files with an Adobe marker store the channels inverted, as
//     Photoshop writes them, and give R = C × K / 255.
//
// Failures raise EJPEG "JPEG エラー #<code>" with libjpeg's message code:
// an empty input (JERR_INPUT_EMPTY), no JPEG stream (JERR_NO_SOI), a broken
// header, a colour space without a conversion. Images above MaxPixels raise
// JERR_IMAGE_TOO_BIG before anything is allocated, and so do sides above
// MaxSide, the largest bitmap the graphics layer holds. A file of several
// scans (progressive ones) whose coefficients would take more than
// MaxWorkingMemory raises JERR_NO_BACKING_STORE at Start(), however little
// of it is kept (see KeepOnly), and so does a decode after KeepOnly whose
// coefficients kept whole would take more than MaxScratch of scratch space
// (alike when they would stay in memory for want of a scratch file; a
// whole decode holds them in memory under MaxWorkingMemory). The work a file's
// scans ask for is bounded too: each scan decodes every block of its
// components, and scans beyond ten passes over the picture's blocks (32 Mi
// blocks in all for a smaller picture) raise JERR_BAD_PROGRESSION as they
// begin, before a file of endless empty scans takes a second; real files
// use a handful of passes. Warnings never raise: a truncated file decodes
// what it has and libjpeg fills the rest.
//
// A decoder reads either bytes held in memory, which must outlive it, or an
// open file, which it reads in small pieces as decoding goes on (the file
// object must outlive it too). Both give the same pixels and the same errors
// for the same bytes: the end of the data is met the same way (libjpeg's
// warning and a made-up end marker), an empty file raises JERR_INPUT_EMPTY,
// and a read error of the file raises its EFOpenError. A decoder is
// single-use and not copyable.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/graphics/JpegError.h"
#include "platform/rtl/Export.h"

class ReadableFile;
struct JpegFileSource;
struct JpegScanWork;
class JpegBlockFilter;
class JpegGreyDither;
class SparseCoefficients;

class RUPINAKO_API JpegDecoder {
public:
    static constexpr std::uint64_t MaxPixels = 256ull * 1024 * 1024;
    static constexpr unsigned MaxSide = 32768;
    static constexpr long MaxWorkingMemory = 1024l * 1024 * 1024;
    // Room for the coefficients of a greyscale picture of 200 million pixels
    // (a 12000 x 12000 one takes 275 MiB), far beyond what cameras and
    // scanners make: a file of a few bytes claiming more would fill the
    // temporary folder, or memory without one, for minutes of decoding.
    static constexpr std::uint64_t MaxScratch = 384ull * 1024 * 1024;

    explicit JpegDecoder(std::string_view bytes);
    explicit JpegDecoder(ReadableFile& file);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    int Width() const { return static_cast<int>(FInfo.image_width); }
    int Height() const { return static_cast<int>(FInfo.image_height); }
    // About the bytes of memory decoding will hold: all coefficients of the
    // picture for a file of several scans (progressive ones), or what
    // KeepOnly keeps of them in memory (not what lies in scratch files); a
    // few rows of blocks otherwise.
    std::uint64_t WorkingMemory() const;

    // Before Start(): only these columns of only these rows (any order) will
    // be read. A file of several scans then keeps whole only the coefficients
    // those pixels depend on (SparseCoefficients; all of them for dithered
    // greyscale output), unless that is every one and they are few: libjpeg
    // keeps them then, as in a whole decode. The pixels read are the same, every other one may
    // differ. When they are many they go to scratch files, made here (so
    // that WorkingMemory() counts only what stays in memory), unless scratch
    // is false or no file can be made (no temporary folder, or no room in
    // it): they stay in memory then. Other files decode as before. Either
    // way, only the blocks holding those pixels (and what smooth upsampling
    // blends in) of those rows go through the inverse transform
    // (JpegBlockFilter), unless the output is dithered greyscale.
    void KeepOnly(std::vector<int> columns, std::vector<int> rows, bool scratch = true);
    // After a failure: true when it came from a scratch file that could not
    // be read or written (JERR_TFILE_READ, JERR_TFILE_WRITE, raised by
    // Start(), which decodes every scan, or by ReadRow). A new decoder of
    // the same bytes with KeepOnly(…, false) decodes the picture in memory.
    bool ScratchFailed() const;
    // Sets the decoding parameters and starts decompression.
    void Start();
    // After Start(): true when rows are palette indexes (greyscale files).
    bool Indexed() const { return FInfo.quantize_colors; }
    // The colour map of indexed output; empty otherwise.
    std::vector<std::uint32_t> Palette() const;
    // Decodes the next row into out: Width() indexes when Indexed(), else
    // 3 × Width() bytes of RGB. Raises EJPEG on a fatal libjpeg error. Only
    // valid after Start(), Height() times.
    void ReadRow(std::uint8_t* out);
    // True when SkipRows gives, for every row read after it, exactly the
    // pixels that reading the skipped rows would have left: not for indexed
    // output, whose dithering carries from row to row, and only when every
    // component is sampled at the full or half rate each way and the picture
    // is at least 16 pixels wide. (libjpeg's skipping keeps the context rows
    // of smooth upsampling and block smoothing, but after other samplings,
    // 2 x 3 or 3 x 2 say, or in a picture a few pixels wide with 4:2:0
    // chroma, the rows that follow a skip come out wrong. The fitted-load
    // tests compare it with full decoding on every sampling; CanSkip in
    // JpegDecoder.cpp names the case each rule answers.)
    bool CanSkip() const;
    // Passes over the next count rows without handing them out (libjpeg
    // decodes only what the following rows depend on). Only when CanSkip().
    void SkipRows(int count);

private:
    void Create();
    void UseMemory(std::string_view bytes);
    void ReadHeader();
    void StartDecompress();
    bool ReadScanline(JSAMPROW row);
    void CmykToRgb(std::uint8_t* rgb) const;
    bool Quantized() const { return FInfo.jpeg_color_space == JCS_GRAYSCALE; }
    // JERR_NO_BACKING_STORE when Start() refuses the picture for its size; else 0.
    int RefusalCode() const;

    jpeg_decompress_struct FInfo{};
    JpegErrorManager FErrors{};
    std::vector<JSAMPLE> FRow;   // one row of CMYK output, before conversion
    std::unique_ptr<JpegFileSource> FSource;   // while reading a file
    std::unique_ptr<SparseCoefficients> FSparse;   // a file of several scans after KeepOnly
    std::unique_ptr<JpegScanWork> FScanWork;
    std::vector<int> FColumns;   // the pixels KeepOnly was given; empty: all
    std::vector<int> FRows;
    std::unique_ptr<JpegBlockFilter> FBlockFilter;   // after Start(), when it narrows the decode
    std::unique_ptr<JpegGreyDither> FGreyDither;     // after Start(), for dithered greyscale output
};
