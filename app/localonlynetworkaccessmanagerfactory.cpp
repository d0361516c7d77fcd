#include "app/localonlynetworkaccessmanagerfactory.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QUrl>

namespace {

bool isLocal(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qrc")) {
        return true;
    }
    // "file://server/share" would name another machine.
    return url.isLocalFile() && (url.host().isEmpty() || url.host() == QLatin1String("localhost"));
}

class LocalOnlyNetworkAccessManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override
    {
        if (isLocal(request.url())) {
            return QNetworkAccessManager::createRequest(operation, request, outgoingData);
        }
        // The host alone: the rest of the address may carry what a text put there.
        qWarning("Refused to load a resource from the network (host '%s').",
                 qPrintable(request.url().host()));
        // A request without an address fails at once, with no connection made.
        return QNetworkAccessManager::createRequest(operation, QNetworkRequest(QUrl()), nullptr);
    }
};

}  // namespace

QNetworkAccessManager* LocalOnlyNetworkAccessManagerFactory::create(QObject* parent)
{
    return new LocalOnlyNetworkAccessManager(parent);
}

void LocalOnlyNetworkAccessManagerFactory::install(QQmlEngine* engine)
{
    // Stateless and safe to call from any thread, as the engine's loader threads do.
    static LocalOnlyNetworkAccessManagerFactory factory;
    engine->setNetworkAccessManagerFactory(&factory);
}
