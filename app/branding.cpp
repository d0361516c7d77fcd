/*
 * Finds an organisation's colours and logo, first beside the configuration file and then on the
 * configuration server, and leaves them as strings for QML. Once the bridge has accepted the
 * object as a user of the worker, the thread fills a parser from a branding file, looks for the
 * logo, reads the colours and drops the parser. The results have no lock: they are written before
 * the thread finishes and are meant to be read in the callback, which runs after that. A
 * downloaded logo travels separately as a pixmap handed to the bridge, leaving only an image
 * address here.
 */
#include "app/branding.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <cstdlib>

#include "app/libnrvworkerinterface.h"
#include "app/qtstrings.h"
#include "app/workeruiapi.h"
#include "config/resourceparser.h"
#include "worker/libnrvworker.h"

namespace {

// Frees a buffer that the worker allocated with malloc.
struct FreeDeleter {
    // The worker's buffers come from malloc, so the default delete of unique_ptr would be the
    // wrong way to release them.
    void operator()(char* buffer) const { std::free(buffer); }
};
using DownloadedBuffer = std::unique_ptr<char, FreeDeleter>;

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

}  // namespace

// The worker pointer is fetched once and may be null; the methods that use it test for that.
Branding::Branding(QObject* parent) : QThread(parent), worker(nrv::LibNrvWorker::getInstance())
{
}

Branding::~Branding()
{
    // QML may drop the object while the thread still runs; the thread must end first.
    wait();
    // Only after the wait, because run() uses the worker until its last log line.
    LibNrvWorkerInterface::getInstance()->removeWorkerUser(this);
}

// Returns false when the bridge refuses; the thread is then not started and the callback is never
// called.
bool Branding::getBrandingData(QJSValue jsCallback)
{
    // The bridge joins this thread before it lets the worker go, and refuses
    // once the worker is being stopped: the worker stays valid while the
    // thread runs.
    if (!LibNrvWorkerInterface::getInstance()->addWorkerUser(this)) {
        return false;
    }
    // Connected, and the callback stored, before start(), so that even a very short run cannot
    // finish unnoticed.
    connect(this, &QThread::finished, this, &Branding::slotThreadDone);
    callback = jsCallback;
    start(QThread::InheritPriority);
    return true;
}

// Runs on the thread that owns this object, not on the one that just ended, because the automatic
// connection queues the signal. That matters because a QJSValue may only be used on its engine's
// thread.
void Branding::slotThreadDone()
{
    disconnect(this, &QThread::finished, this, &Branding::slotThreadDone);
    if (callback.isCallable()) {
        callback.call(QJSValueList());
    }
}

// A failed load leaves the three results empty, but the callback still runs, since finished is
// emitted either way.
void Branding::run()
{
    if (loadBranding()) {
        populatePropertyValues();
    } else {
        logDebug(QStringLiteral("Unable to load the branding.  Will use the default settings."));
    }
}

// Tries both places for system_config.xml before looking for resources.properties at all, so a
// remote system_config.xml wins over a local resources.properties.
bool Branding::loadBranding()
{
    logInfo(QStringLiteral("Loading branding information file..."));
    if (!parseBrandingFile(QStringLiteral("system_config.xml"))) {
        logDebug(QStringLiteral("Looking for the resources.properties file."));
        if (!parseBrandingFile(QStringLiteral("resources.properties"))) {
            logInfo(QStringLiteral("No branding information was found.  Using the default values."));
            return false;
        }
    }
    // Needs the parser still loaded, because the server lookup reads logo_file from it. As this
    // comes after the early return, a logo lying on disk is used only when one of the two files
    // was parsed.
    image = getBrandingImagePath();
    return true;
}

bool Branding::parseBrandingFile(const QString& name)
{
    // The server is asked only when the local file is absent or does not parse.
    return parseLocalFile(name) || parseRemoteFile(name);
}

// Gives the directory of the configuration file, for example "/home/u/net" for
// "/home/u/net/a.conf". Without a configuration path it falls back to the current directory; an
// empty result means there is no worker.
QString Branding::getConfigDataPath()
{
    if (worker == nullptr) {
        return QString();
    }
    const QString configPath = fromUtf8String(worker->getConfigurationFilePath());
    if (configPath.isEmpty()) {
        return QDir::currentPath();
    }
    return QFileInfo(configPath).absolutePath();
}

bool Branding::parseLocalFile(const QString& name)
{
    if (name.isEmpty()) {
        return false;
    }
    const QString directory = getConfigDataPath();
    if (directory.isEmpty()) {
        return false;
    }
    const QString path = withTrailingSlash(directory) + name;
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    return parseBrandingResourceFile(path);
}

bool Branding::parseBrandingResourceFile(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    parser.reset(new nrv::ResourceParser(toUtf8String(path), false, "="));
    if (!parser->parsed) {
        // Dropping a parser that failed keeps the rule that a non-null parser holds parsed data,
        // which the logo lookup and the colour step rely on.
        parser.reset();
        return false;
    }
    logInfo(QStringLiteral("Branding information was loaded from : ") + path);
    return true;
}

bool Branding::parseRemoteFile(const QString& name)
{
    if (name.isEmpty()) {
        return false;
    }
    char* raw = nullptr;
    unsigned int length = 0;
    if (!downloadRemoteData(name, &raw, &length)) {
        return false;
    }
    // Owns the buffer from here on, so the early returns below free it too.
    DownloadedBuffer buffer(raw);
    if (length == 0) {
        logDebug(QStringLiteral("Unable to download the branding data from the remote server!  Will use the default!"));
        return false;
    }
    // The length is passed explicitly, so the data needs no terminating zero. The bytes are read
    // in the system's local encoding and become UTF-8 again before parsing.
    const QString text = QString::fromLocal8Bit(buffer.get(), static_cast<int>(length));
    if (text.isEmpty()) {
        logError(QStringLiteral("Unable to convert the downloaded resource data to a string!"));
        return false;
    }
    // The text is a copy of its own, so the download can be released before parsing.
    buffer.reset();
    return parseBrandingResourceString(text);
}

// On success the caller owns the buffer and must release it with free. A successful download may
// still have length zero, which the caller checks.
bool Branding::downloadRemoteData(const QString& name, char** buffer, unsigned int* length)
{
    if (name.isEmpty()) {
        return false;
    }
    if (worker == nullptr) {
        logError(QStringLiteral("No worker object is available while attempting to download a remote file!"));
        return false;
    }
    const QString server = fromUtf8String(worker->getServerUri());
    if (server.isEmpty()) {
        logError(QStringLiteral("Unable to determine the URI to the server the configuration was created by!"));
        return false;
    }
    const QString address = server + QLatin1Char('/') + name;
    logDebug(QStringLiteral("Full URI to download is : ") + address);
    if (!worker->downloadData(toUtf8String(address), true, buffer, length)) {
        logDebug(QStringLiteral("Failed to download the requested data from the configuration server!"));
        return false;
    }
    return true;
}

bool Branding::parseBrandingResourceString(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    parser.reset(new nrv::ResourceParser("", true, "="));
    // The parsed flag is meaningful only after this call, as the text is supplied here and not to
    // the constructor.
    parser->parseString(toUtf8String(text));
    if (!parser->parsed) {
        parser.reset();
        return false;
    }
    logDebug(QStringLiteral("Branding data : "));
    logDebug(text);
    logInfo(QStringLiteral("Branding information was loaded."));
    return true;
}

// A logo on disk takes precedence; the server is contacted only when there is none.
QString Branding::getBrandingImagePath()
{
    QString path = findBrandingImageOnDisk();
    if (path.isEmpty()) {
        path = findBrandingImageOnServer();
    }
    return path;
}

QString Branding::findBrandingImageOnDisk()
{
    const QString directory = getConfigDataPath();
    if (directory.isEmpty()) {
        logDebug(QStringLiteral(
            "No configuration file path is available while trying to load a branding image from disk!"));
        return QString();
    }
    return findBrandingImageInBasePath(withTrailingSlash(directory));
}

QString Branding::findBrandingImageInBasePath(const QString& base)
{
    // The order is the precedence. All extensions of one stem are tried before the next stem, so
    // "customlogo.png" wins over "logo.gif".
    static const char* const kStems[] = {"customlogo", "logo", "files/customlogo", "files/logo"};
    for (const char* stem : kStems) {
        const QString found = knownGfxFormatFileExists(base + QLatin1String(stem));
        if (!found.isEmpty()) {
            logDebug(QStringLiteral("Found branding image at : ") + found);
            return QStringLiteral("file://") + found;
        }
    }
    return QString();
}

QString Branding::knownGfxFormatFileExists(const QString& path)
{
    if (path.isEmpty()) {
        return QString();
    }
    // The extensions are lower case, so "logo.PNG" is not found on a case-sensitive file system.
    static const char* const kExtensions[] = {"gif", "jpg", "png"};
    for (const char* extension : kExtensions) {
        const QString candidate = path + QLatin1Char('.') + QLatin1String(extension);
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return QString();
}

// Downloads the logo named by logo_file in the branding data. An empty result at any step means no
// logo, and the colours are still read afterwards.
QString Branding::findBrandingImageOnServer()
{
    if (!parser) {
        return QString();
    }
    const QString logo = value("logo_file");
    if (logo.isEmpty()) {
        logDebug(QStringLiteral("No logo path was found.  Won't try to load the branding image."));
        return QString();
    }
    logDebug(QStringLiteral("Read logo path of : ") + logo);
    const QString server = worker != nullptr ? fromUtf8String(worker->getServerUri()) : QString();
    if (server.isEmpty()) {
        logDebug(QStringLiteral("Unable to determine the URI to the server the configuration was created by!  "
                                "Won't attempt to download a branding image!"));
        return QString();
    }
    const QString address = withTrailingSlash(server) + logo;
    logDebug(QStringLiteral("Will check for image at : ") + address);

    char* raw = nullptr;
    unsigned int length = 0;
    if (!worker->downloadData(toUtf8String(address), true, &raw, &length)) {
        logDebug(QStringLiteral("Unable to download a branding image.  We won't use one."));
        return QString();
    }
    DownloadedBuffer buffer(raw);
    if (length == 0) {
        logError(QStringLiteral("Unable to download the branding image.  Won't set one."));
        return QString();
    }
    const QString format = getFilenameExtension(logo);
    logDebug(QStringLiteral("Image file extension : ") + format);

    std::unique_ptr<QPixmap> pixmap(new QPixmap());
    const QByteArray formatBytes = format.toUtf8();
    // Without an extension the format is null, which lets Qt recognise the image type from the
    // data itself.
    const bool loaded = pixmap->loadFromData(reinterpret_cast<const uchar*>(buffer.get()), length,
                                             formatBytes.isEmpty() ? nullptr : formatBytes.constData());
    if (!loaded) {
        logError(QStringLiteral("Unable to load the downloaded image in to a pixmap.  Won't use a branding image!"));
        return QString();
    }
    // Gives up ownership: the bridge holds the pixmap from here, and the image provider fetches
    // copies of it when QML opens the address returned below.
    LibNrvWorkerInterface::getInstance()->setBrandingImage(pixmap.release());
    logDebug(QStringLiteral("Found a branding image on the remote server."));
    return QStringLiteral("image://branding/brandingImage");
}

// Being static, it has no worker member and logs through the bridge. The text after the last dot
// is returned: "files/logo.png" gives "png", "logo" gives nothing, and "logo." gives an empty
// string without a warning.
QString Branding::getFilenameExtension(const QString& name)
{
    LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
    if (name.isEmpty()) {
        bridge->logError(
            QStringLiteral("An empty file name was provided while trying to determine the file name's extension."));
        return QString();
    }
    const QStringList parts = name.split(QLatin1Char('.'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() < 2) {
        bridge->logWarning(QStringLiteral("Unable to infer the extension for the file name : ") + name);
        return QString();
    }
    return parts.last();
}

void Branding::populatePropertyValues()
{
    if (parser && parser->parsed) {
        background = getBackgroundColor();
        foreground = getTextColor();
        // The strings are copied out by now, so the parsed data is no longer needed. A second call
        // would find no parser and leave the colours as they are.
        parser.reset();
        return;
    }
    logDebug(QStringLiteral("No resource data was parsed.  Won't set any colors."));
}

QString Branding::value(const char* key)
{
    return parser ? fromUtf8String(parser->getByName(key)) : QString();
}

// Takes the first value present: the gen2 name, the gen1 name, then numeric id 260. The caller
// must have checked the parser, which is used directly for the id.
QString Branding::getBackgroundColor()
{
    QString color = value("scheme.gen2_background_color");
    if (!color.isEmpty()) {
        logDebug(QStringLiteral("Using gen2 background color : ") + color);
        return hashify(color);
    }
    color = value("scheme.background_color");
    if (!color.isEmpty()) {
        // A gen1 default ends the search with an empty result, without trying the numeric id.
        // Upper-casing makes "ececec" match too. The gen2 value above is not compared, so ECECEC
        // given there is used.
        if (color.toUpper() == QLatin1String("ECECEC")) {
            logDebug(QStringLiteral("Background is gen 1 default.  Won't use it."));
            return QString();
        }
        logDebug(QStringLiteral("Using gen1 background color : ") + color);
        return hashify(color);
    }
    color = fromUtf8String(parser->getById(260));
    if (color.isEmpty()) {
        return QString();
    }
    if (color.toUpper() == QLatin1String("ECECEC")) {
        logDebug(QStringLiteral("Background is gen 1 default.  Won't use it."));
        return QString();
    }
    logDebug(QStringLiteral("Using gen1 background color (numeric) : ") + color);
    return hashify(color);
}

// Uses a gen2 colour as given, but reduces a gen1 colour to black, white or nothing: "040404"
// gives an empty result, "000000" gives black, and "333333" gives white.
QString Branding::getTextColor()
{
    QString color = value("scheme.gen2_font_color");
    if (!color.isEmpty()) {
        logDebug(QStringLiteral("Using gen2 foreground color : ") + color);
        return hashify(color);
    }
    color = fromUtf8String(parser->getById(267));
    if (color.isEmpty()) {
        return QString();
    }
    const QString upper = color.toUpper();
    if (upper == QLatin1String("040404")) {
        logDebug(QStringLiteral("Text color is gen 1 default.  Wont' use it."));
        return QString();
    }
    // The older files only told dark text from light text.
    if (upper == QLatin1String("000000")) {
        logDebug(QStringLiteral("Gen1 color is black.  Using black."));
        return QStringLiteral("#000000");
    }
    logDebug(QStringLiteral("Gen1 color is *NOT* black.  Using white."));
    return QStringLiteral("#FFFFFF");
}

// Turns "1A2B3C" into "#1A2B3C". Empty stays empty, so a missing colour never becomes a lone "#".
// The value must come without a "#", as none is looked for.
QString Branding::hashify(const QString& value)
{
    return value.isEmpty() ? QString() : QStringLiteral("#") + value;
}

// This and the three methods below drop the line when there is no worker, so callers can log
// before testing for one.
void Branding::logDebug(const QString& line)
{
    if (worker != nullptr) {
        worker->log_debug(toUtf8String(line));
    }
}

void Branding::logInfo(const QString& line)
{
    if (worker != nullptr) {
        worker->log_info(toUtf8String(line));
    }
}

void Branding::logWarning(const QString& line)
{
    if (worker != nullptr) {
        worker->log_warning(toUtf8String(line));
    }
}

void Branding::logError(const QString& line)
{
    if (worker != nullptr) {
        worker->log_error(toUtf8String(line));
    }
}
