#pragma once
// The one place that knows which Exiv2 it is built against: 0.28 renamed the image pointer
// and the error base, dropped toLong() and hid DataBuf's members. Both error bases derive from
// std::exception, which is what the reader catches.

#include <exiv2/exiv2.hpp>

#include <type_traits>

namespace exivcompat {

#if EXIV2_TEST_VERSION(0, 28, 0)
using ImagePtr = Exiv2::Image::UniquePtr;
using Error = Exiv2::Error;
static_assert(std::is_base_of_v<std::exception, Error>);
inline long long ToInteger(const Exiv2::Exifdatum& datum) { return datum.toInt64(); }
inline const Exiv2::byte* BufferData(const Exiv2::DataBuf& buffer) { return buffer.c_data(); }
inline size_t BufferSize(const Exiv2::DataBuf& buffer) { return buffer.size(); }
#else
using ImagePtr = Exiv2::Image::AutoPtr;
using Error = Exiv2::AnyError;
static_assert(std::is_base_of_v<std::exception, Error>);
inline long long ToInteger(const Exiv2::Exifdatum& datum) { return datum.toLong(); }
inline const Exiv2::byte* BufferData(const Exiv2::DataBuf& buffer) { return buffer.pData_; }
inline size_t BufferSize(const Exiv2::DataBuf& buffer) { return size_t(buffer.size_); }
#endif

}  // namespace exivcompat
