// Shared pieces of the application tests: files and a signed configuration.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#include "tools/configchecksum.h"

namespace apptest {

inline QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A configuration as the configuration server signs it, with one network item.
// The default server is a closed loopback port: nothing is ever asked of the network.
inline QByteArray signedConfiguration(const std::string& serverAddress = "http://127.0.0.1:9/pipe/postData.php")
{
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contents><content><network version=\"1\">"
        "<name>Test Network</name>"
        "<server_address>" + serverAddress + "</server_address>"
        "<network_items><network_item><name>Staff</name></network_item></network_items>"
        "</network></content><checksum>0</checksum></contents>\n";
    std::string out;
    if (!nrv::ConfigChecksum::sign(text, out)) {
        return QByteArray();
    }
    return QByteArray::fromStdString(out);
}

// One wireless network for the doubled machine whose profile asks for a user
// name and password.
inline QByteArray credentialConfiguration()
{
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contents><content><network version=\"1\">"
        "<name>Test Network</name><server_address>http://127.0.0.1:9/pipe/postData.php</server_address>"
        "<network_items><network_item><name>Staff</name><profiles>"
        "<profile show_pre_creds=\"1\"><name>Staff wireless</name><conditions>"
        "<condition key=\"OS\" operator=\"EQ\">ubuntu</condition>"
        "<condition key=\"VERSION\" operator=\"GE\">16.04</condition>"
        "<condition key=\"TYPE\" operator=\"EQ\">2</condition>"
        "</conditions><sections></sections></profile>"
        "</profiles></network_item></network_items></network></content><checksum>0</checksum></contents>\n";
    std::string out;
    return nrv::ConfigChecksum::sign(text, out) ? QByteArray::fromStdString(out) : QByteArray();
}

}  // namespace apptest
