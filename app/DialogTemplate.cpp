/*
 * Turns a dialog's JSON resource into a DialogTemplate: the loader reads the file's root object,
 * and small converters then take the fields out of it, first the dialog's own and then each
 * control's. A resource that cannot be opened, or has no object at its root, stops the program. A
 * missing or mistyped field does not: it becomes an empty text, an empty list or zero, and a
 * control's missing id becomes -1.
 */
#include "DialogTemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QStringList Strings(const QJsonValue& value)
{
    QStringList strings;
    for (const QJsonValue& item : value.toArray())
        strings.append(item.toString());
    return strings;
}

QRect Rect(const QJsonValue& value)
{
    const QJsonArray numbers = value.toArray();
    // Reading past the array's end gives an undefined value, which toInt() makes 0, so [7, 10, 50]
    // yields a rectangle of height 0.
    return QRect(numbers.at(0).toInt(), numbers.at(1).toInt(), numbers.at(2).toInt(),
                 numbers.at(3).toInt());
}

QSize Size(const QJsonValue& value)
{
    const QJsonArray numbers = value.toArray();
    return QSize(numbers.at(0).toInt(), numbers.at(1).toInt());
}

ControlTemplate Control(const QJsonObject& object)
{
    ControlTemplate control;
    control.id = object.value("id").toInt(-1);
    control.kind = object.value("kind").toString();
    control.text = object.value("text").toString();
    control.items = Strings(object.value("items"));
    control.rect = Rect(object.value("rect"));
    control.style = Strings(object.value("style"));
    control.picture = object.value("picture").toString();
    control.description = object.value("description").toString();
    return control;
}

QJsonObject ReadTemplateFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Dialog template %s is missing", qPrintable(path));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A parse failure leaves a null document, so this one test catches both broken JSON and a root
    // that is an array.
    if (!document.isObject())
        qFatal("Dialog template %s is malformed: %s", qPrintable(path),
               qPrintable(error.errorString()));
    return document.object();
}

} // namespace

DialogTemplate LoadDialogTemplate(int id)
{
    const QJsonObject object = ReadTemplateFile(QStringLiteral(":/dialogs/%1.json").arg(id));
    DialogTemplate dialogTemplate;
    dialogTemplate.id = id;
    dialogTemplate.caption = object.value("caption").toString();
    dialogTemplate.size = Size(object.value("size"));
    dialogTemplate.style = Strings(object.value("style"));
    for (const QJsonValue& control : object.value("controls").toArray())
        dialogTemplate.controls.append(Control(control.toObject()));
    return dialogTemplate;
}
