#include "vst3/PrivateDataCheck.h"

#include <cstdint>
#include <cstring>

namespace PrivateDataCheck
{
namespace
{
// The markers that start a juce::var's bytes.
enum Marker : unsigned char
{
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8
};

class Reader
{
public:
    Reader(const unsigned char* bytes, std::size_t length) : data(bytes), size(length) {}

    bool tree(int depth)
    {
        if (depth > maxDepth || ! name())
            return false;
        std::int64_t properties = 0;
        if (! count(properties))
            return false;
        for (std::int64_t i = 0; i < properties; ++i)
            if (! name() || ! value(depth))
                return false;
        std::int64_t children = 0;
        if (! count(children))
            return false;
        for (std::int64_t i = 0; i < children; ++i)
            if (! tree(depth + 1))
                return false;
        return true;
    }

private:
    std::size_t left() const { return size - position; }

    bool skip(std::size_t bytes)
    {
        if (bytes > left())
            return false;
        position += bytes;
        return true;
    }

    // A name: a string that is not empty, up to its terminating zero, which must lie within the data.
    bool name()
    {
        const auto* end = static_cast<const unsigned char*>(std::memchr(data + position, 0, left()));
        if (end == nullptr || end == data + position)
            return false;
        position = static_cast<std::size_t>(end - data) + 1;
        return true;
    }

    // A compressed int (a byte giving its length, at most four bytes, and its sign, then the bytes):
    // here only a count, which may be neither negative nor larger than the bytes left, as each item
    // it counts takes at least one byte.
    bool count(std::int64_t& result)
    {
        if (left() < 1)
            return false;
        const unsigned char head = data[position++];
        const int length = head & 0x7f;
        if (length > 4 || length > static_cast<int>(left()))
            return false;
        std::uint32_t number = 0;
        for (int k = 0; k < length; ++k)
            number |= static_cast<std::uint32_t>(data[position++]) << (8 * k);
        if ((head & 0x80) != 0 && number != 0)
            return false;
        result = number;
        return static_cast<std::uint64_t>(result) <= left();
    }

    bool value(int depth)
    {
        std::int64_t length = 0;
        if (! count(length))
            return false;
        if (length == 0)
            return true; // no value
        const auto payload = static_cast<std::size_t>(length - 1);
        if (left() < 1)
            return false;
        switch (data[position++])
        {
            case intMarker: return skip(4);
            case int64Marker:
            case doubleMarker: return skip(8);
            case boolTrueMarker:
            case boolFalseMarker: return true;
            case stringMarker:
            case binaryMarker: return skip(payload);
            case arrayMarker:
            {
                std::int64_t items = 0;
                if (depth >= maxDepth || ! count(items))
                    return false;
                for (std::int64_t i = 0; i < items; ++i)
                    if (! value(depth + 1))
                        return false;
                return true;
            }
            default: return skip(payload);
        }
    }

    const unsigned char* data;
    std::size_t size;
    std::size_t position = 0;
};
} // namespace

bool isReadable(const void* data, std::size_t size) noexcept
{
    if (data == nullptr || size == 0)
        return false;
    return Reader(static_cast<const unsigned char*>(data), size).tree(0);
}
} // namespace PrivateDataCheck
