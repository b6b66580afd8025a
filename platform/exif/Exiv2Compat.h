#pragma once
// The one place that knows which Exiv2 it is built against: 0.28 renamed the image pointer
// and the error base, dropped toLong(), hid DataBuf's members and changed the ICC accessors. Both error bases derive from
// std::exception, which is what the reader catches.

#include <exiv2/exiv2.hpp>

#include <QByteArray>

#include <type_traits>

namespace exivcompat {

#if EXIV2_TEST_VERSION(0, 28, 0)
using ImagePtr = Exiv2::Image::UniquePtr;
using Error = Exiv2::Error;
static_assert(std::is_base_of_v<std::exception, Error>);
inline long long ToInteger(const Exiv2::Exifdatum& datum) { return datum.toInt64(); }
inline const Exiv2::byte* BufferData(const Exiv2::DataBuf& buffer) { return buffer.c_data(); }
inline size_t BufferSize(const Exiv2::DataBuf& buffer) { return buffer.size(); }
inline const Exiv2::DataBuf& IccProfile(const Exiv2::Image& image) { return image.iccProfile(); }
inline void SetIccProfile(Exiv2::Image& image, Exiv2::DataBuf icc) { image.setIccProfile(std::move(icc), false); }
#else
using ImagePtr = Exiv2::Image::AutoPtr;
using Error = Exiv2::AnyError;
static_assert(std::is_base_of_v<std::exception, Error>);
inline long long ToInteger(const Exiv2::Exifdatum& datum) { return datum.toLong(); }
inline const Exiv2::byte* BufferData(const Exiv2::DataBuf& buffer) { return buffer.pData_; }
inline size_t BufferSize(const Exiv2::DataBuf& buffer) { return size_t(buffer.size_); }
inline const Exiv2::DataBuf& IccProfile(const Exiv2::Image& image)
{
    return *const_cast<Exiv2::Image&>(image).iccProfile();
}
inline void SetIccProfile(Exiv2::Image& image, Exiv2::DataBuf icc) { image.setIccProfile(icc, false); }
#endif

// A file Exiv2 cannot read just has no block: its complaints would only be noise on stderr.
inline void SilenceExiv2()
{
    static const bool silenced = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    (void)silenced;
}

// Before a file is opened: quiet, and with the BMFF reader (HEIC, HEIF, AVIF, CR3, JPEG XL)
// switched on, which Exiv2 0.27 leaves off until asked even where it is built in. Its XMP
// parser is set up here too: the first readers on worker threads must not race through it.
inline void PrepareExiv2()
{
    static const bool prepared = [] {
        SilenceExiv2();
        Exiv2::XmpParser::initialize();
#ifdef EXV_ENABLE_BMFF
        Exiv2::enableBMFF(true);
#endif
        return true;
    }();
    (void)prepared;
}

inline QByteArray ToByteArray(const Exiv2::DataBuf& buffer)
{
    return QByteArray(reinterpret_cast<const char*>(BufferData(buffer)), qsizetype(BufferSize(buffer)));
}

}  // namespace exivcompat
