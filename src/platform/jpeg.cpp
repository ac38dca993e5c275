#include "picture.h"

#include "errors.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports errors through a callback that must not return: it jumps back
// into decodeJpeg, which cleans up and throws.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->back, 1);
}

// Warnings mean damaged data (a file cut short, a bad marker): the picture is
// broken, so they end the decoding like errors. Trace messages are dropped.
void emitMessage(j_common_ptr cinfo, int level) {
    if (level < 0) errorExit(cinfo);
}

}  // namespace

QImage decodeJpeg(const QByteArray& data) {
    if (data.isEmpty()) throw Exception(QStringLiteral("JPEG error: empty picture"));

    // Declared before setjmp, so the jump back leaves nothing half-built behind.
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    QImage image;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.emit_message = emitMessage;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&cinfo);
        throw Exception(QStringLiteral("JPEG error: ") + QString::fromLocal8Bit(errors.message));
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // The library's defaults, except that a grey picture also comes out as 24-bit colour.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   QImage::Format_RGB888);
    if (image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        throw Exception(QStringLiteral("JPEG error: picture too large"));
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

}  // namespace platform
