/*
 * Opens a HEIF file and takes its primary picture's handle; the context is kept beside it, and the
 * destructor releases both.
 */
#include "platform/containers/HeifInput.h"

#include <QFile>
#include <libheif/heif.h>

THeifPrimary::THeifPrimary(const QString& path)
{
    // libheif loads its decoder plug-ins on its first initialisation; done once, never undone.
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
    m_context = heif_context_alloc();
    if (m_context && heif_context_read_from_file(m_context, QFile::encodeName(path).constData(), nullptr).code == heif_error_Ok)
        if (heif_context_get_primary_image_handle(m_context, &m_handle).code != heif_error_Ok)
            m_handle = nullptr;
}

THeifPrimary::~THeifPrimary()
{
    // The handle goes before the context it came from; either is null when the constructor failed
    // at its step.
    if (m_handle)
        heif_image_handle_release(m_handle);
    if (m_context)
        heif_context_free(m_context);
}
