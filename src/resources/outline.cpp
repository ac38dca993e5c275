#include "outline.h"

#include <QtEndian>
#include <array>

namespace resources {

namespace {

struct Rect {
    qint32 left, top, right, bottom;
};

// Left, top, right, bottom (right and bottom exclusive), in stored order.
constexpr std::array<Rect, 15> kRectangles{{
    {1, 0, 7, 1},
    {752, 0, 758, 1},
    {0, 1, 8, 5},
    {751, 1, 758, 5},
    {0, 5, 758, 19},
    {1, 19, 758, 20},
    {8, 20, 751, 194},
    {1, 194, 7, 195},
    {8, 194, 751, 195},
    {752, 194, 758, 195},
    {0, 195, 758, 209},
    {0, 209, 8, 213},
    {751, 209, 758, 213},
    {1, 213, 8, 214},
    {752, 213, 758, 214},
}};

void put(QByteArray& out, qint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

}  // namespace

QByteArray mainWindowRegionData() {
    QByteArray data;
    data.reserve(272);
    put(data, 32);                                   // header size
    put(data, 1);                                    // rectangles
    put(data, kRectangles.size());                   // count
    put(data, kRectangles.size() * 16);              // size of the rectangle part
    for (qint32 v : {0, 0, 758, 214}) put(data, v);  // bounds
    for (const Rect& r : kRectangles)
        for (qint32 v : {r.left, r.top, r.right, r.bottom}) put(data, v);
    return data;
}

}  // namespace resources
