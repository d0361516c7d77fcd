// Loads the organisation's colours and logo on a thread of its own.
#pragma once

#include <QJSValue>
#include <QString>
#include <QThread>

#include <memory>
#include <string>

namespace nrv {
class LibNrvWorker;
class ResourceParser;
}  // namespace nrv

// Used once: QML creates it, starts it with getBrandingData(callback), and the
// callback (run on the GUI thread once the thread has finished) reads the three
// results. Empty results keep the default look.
class Branding : public QThread {
    Q_OBJECT
    Q_PROPERTY(QString backgroundColor READ backgroundColor)
    Q_PROPERTY(QString foregroundColor READ foregroundColor)
    Q_PROPERTY(QString imagePath READ imagePath)
public:
    explicit Branding(QObject* parent = nullptr);
    ~Branding() override;

    Q_INVOKABLE bool getBrandingData(QJSValue jsCallback);

    QString backgroundColor() const { return background; }
    QString foregroundColor() const { return foreground; }
    QString imagePath() const { return image; }

    // The steps of run(), callable on their own for tests.
    bool loadBranding();
    void populatePropertyValues();
    static QString getFilenameExtension(const QString& name);
    static QString hashify(const QString& value);

protected:
    void run() override;

private slots:
    void slotThreadDone();

private:
    bool parseBrandingFile(const QString& name);
    bool parseLocalFile(const QString& name);
    bool parseRemoteFile(const QString& name);
    bool parseBrandingResourceFile(const QString& path);
    bool parseBrandingResourceString(const QString& text);
    bool downloadRemoteData(const QString& name, char** buffer, unsigned int* length);
    QString getConfigDataPath();
    QString getBrandingImagePath();
    QString findBrandingImageOnDisk();
    QString findBrandingImageInBasePath(const QString& base);
    QString findBrandingImageOnServer();
    static QString knownGfxFormatFileExists(const QString& path);
    QString getBackgroundColor();
    QString getTextColor();
    QString value(const char* key);

    void logDebug(const QString& line);
    void logInfo(const QString& line);
    void logWarning(const QString& line);
    void logError(const QString& line);

    QString background;
    QString foreground;
    QString image;
    nrv::LibNrvWorker* worker;
    std::unique_ptr<nrv::ResourceParser> parser;
    QJSValue callback;
};
