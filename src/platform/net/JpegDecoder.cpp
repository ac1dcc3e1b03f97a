#include "platform/net/JpegDecoder.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <memory>

namespace {
// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// into Decode. Everything Decode keeps across the jump lives behind pointers set before it.
struct Session {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    bool endedEarly = false;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// A progressive file may hold any number of scans; a few hundred is far past any real picture.
constexpr int kMaxScans = 256;

Session& SessionOf(j_common_ptr info) {
    return *reinterpret_cast<Session*>(info->client_data);
}

[[noreturn]] void OnError(j_common_ptr info) {
    Session& s = SessionOf(info);
    (*info->err->format_message)(info, s.message);
    std::longjmp(s.jump, 1);
}

// Warnings stay quiet; a file that ends before its last pixel is noted (libjpeg fills the rest).
void OnMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) SessionOf(info).endedEarly = true;
}

void OnProgress(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > kMaxScans) {
        std::snprintf(SessionOf(info).message, JMSG_LENGTH_MAX, "more than %d scans", kMaxScans);
        std::longjmp(SessionOf(info).jump, 1);
    }
}

// Everything after the error landing pad; libjpeg may jump out of any jpeg_* call here back to
// Decode. Only the session (on the heap) is alive across those calls, never a string or other
// object with a destructor, so the jump skips nothing that needs cleaning up.
bool DecodeSession(Session* s, const uint8_t* data, size_t size, const JpegDecoder::Limits& limits,
                   std::string& error) {
    jpeg_decompress_struct* const info = &s->info;
    jpeg_create_decompress(info);
    info->client_data = s;
    info->progress = &s->progress;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    const uint64_t width = info->image_width, height = info->image_height;
    const uint64_t bytes = width * height * 4;
    if (width == 0 || height == 0 || width > static_cast<uint64_t>(limits.maxSide) ||
        height > static_cast<uint64_t>(limits.maxSide) || bytes > limits.maxPixelBytes) {
        error = "the JPEG picture is " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels; at most " + std::to_string(limits.maxSide) + " a side and " +
                std::to_string(limits.maxPixelBytes / 4) + " pixels are read";
        jpeg_destroy_decompress(info);
        return false;
    }
    info->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(info);
    if (info->output_width != width || info->output_height != height || info->output_components != 4) {
        error = "damaged JPEG picture: it does not decode to its own size";
        jpeg_destroy_decompress(info);
        return false;
    }
    s->pixels.resize(static_cast<size_t>(bytes));
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = s->pixels.data() + static_cast<size_t>(info->output_scanline) * width * 4;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    s->width = static_cast<int>(width);
    s->height = static_cast<int>(height);
    if (s->endedEarly) {
        error = "damaged JPEG picture: the file ends before its last pixel";
        return false;
    }
    return true;
}
} // namespace

bool JpegDecoder::Decode(const uint8_t* data, size_t size, const Limits& limits, DecodedImage& out,
                         std::string& error) {
    if (!IsJpeg(data, size)) {
        error = "not a JPEG picture";
        return false;
    }
    const auto session = std::make_unique<Session>();
    Session* const s = session.get();
    s->info.err = jpeg_std_error(&s->errors);
    s->errors.error_exit = OnError;
    s->errors.emit_message = OnMessage;
    s->progress.progress_monitor = OnProgress;
    if (setjmp(s->jump)) {
        error.assign("damaged JPEG picture: ").append(s->message);
        jpeg_destroy_decompress(&s->info);
        return false;
    }
    if (!DecodeSession(s, data, size, limits, error)) return false;
    out.width = s->width;
    out.height = s->height;
    out.rgba = std::move(s->pixels);
    return true;
}
