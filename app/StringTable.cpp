/*
 * Opens and parses the embedded JSON table on each call, with the decimal number as key.
 */
#include "StringTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

QString LoadResourceString(int id)
{
    QFile table(":/strings/strings.json");
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(table.readAll()).object().value(QString::number(id)).toString();
}
