/*
 * Hands QML the downloaded logo, taking a copy from the bridge on each request and scaling it to
 * the size asked for.
 */
#include "app/brandingimageprovider.h"

#include "app/libnrvworkerinterface.h"

BrandingImageProvider::BrandingImageProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

QPixmap BrandingImageProvider::requestPixmap(const QString& /*id*/, QSize* size, const QSize& requestedSize)
{
    LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
    // One copy serves the whole request, so the reported size and the scaled pixels belong to the
    // same image.
    const QPixmap copy = bridge->brandingImageCopy();
    if (copy.isNull()) {
        return QPixmap();
    }
    const QPixmap* logo = &copy;
    // Reports the unscaled size, not that of the pixmap returned.
    if (size != nullptr) {
        *size = logo->size();
    }
    bridge->logDebug(QStringLiteral("Returning size of : ") + QString::number(logo->width()) + QLatin1Char('x') +
                     QString::number(logo->height()));
    bridge->logDebug(QStringLiteral("Requested size : ") + QString::number(requestedSize.width()) +
                     QLatin1Char('x') + QString::number(requestedSize.height()));

    const int width = requestedSize.width();
    const int height = requestedSize.height();
    // A dimension of zero or less counts as not given: for a 200x100 logo, 0x40 gives 80x40 and
    // 0x0 gives it unscaled.
    if (width <= 0) {
        return height > 0 ? logo->scaledToHeight(height, Qt::FastTransformation) : QPixmap(*logo);
    }
    if (height <= 0) {
        return logo->scaledToWidth(width, Qt::FastTransformation);
    }
    // Fits inside the box undistorted: 100x100 gives 100x50.
    return logo->scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
}
