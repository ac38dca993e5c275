#include "picture.h"

namespace platform {

QImage decodeJpeg(const QByteArray&) { return {}; }

}  // namespace platform
