#pragma once
// A HEIF file (HEIC, HEIF, AVIF) opened by libheif the one way this program opens them: its
// structure read and its primary picture's handle taken, nothing decoded.

struct heif_context;
struct heif_image_handle;
class QString;

class THeifPrimary {
public:
    explicit THeifPrimary(const QString& path);
    ~THeifPrimary();
    THeifPrimary(const THeifPrimary&) = delete;
    THeifPrimary& operator=(const THeifPrimary&) = delete;

    // The primary picture; null when the file is missing, broken or no HEIF. Valid while this lives.
    heif_image_handle* Handle() const { return m_handle; }

private:
    heif_context* m_context = nullptr;
    heif_image_handle* m_handle = nullptr;
};
