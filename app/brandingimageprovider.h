// Serves the downloaded logo as "image://branding/brandingImage".
#pragma once

#include <QPixmap>
#include <QQuickImageProvider>

class BrandingImageProvider : public QQuickImageProvider {
public:
    BrandingImageProvider();

    // The id is ignored: there is one logo. A null pixmap when none was downloaded.
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;
};
