// Texts cross between Qt and the worker library as UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

inline QString fromUtf8String(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

inline std::string toUtf8String(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
