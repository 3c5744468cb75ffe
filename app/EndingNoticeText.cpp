#include "EndingNoticeText.h"

#include "OutcomeText.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject NoticeTable()
{
    QFile table(":/strings/ending-notice.json");
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(table.readAll()).object();
}

const char* EndingKey(ReceptionEnding ending)
{
    switch (ending) {
    case ReceptionEnding::Complete: return "complete";
    case ReceptionEnding::Stopped: return "stopped";
    case ReceptionEnding::ReadFailed: return "readFailed";
    case ReceptionEnding::WriteFailed: return "writeFailed";
    case ReceptionEnding::PortNotOpened: return "portNotOpened";
    case ReceptionEnding::FileNotCreated: return "fileNotCreated";
    case ReceptionEnding::FileCheckFailed: return "fileCheckFailed";
    }
    return "";
}

// The file's own name, not its folders: the body's reasons give the full path
// where it matters. A port that did not open touched no file.
QString FileName(ReceptionEnding ending, const QString& destinationPath)
{
    if (ending == ReceptionEnding::PortNotOpened)
        return {};
    return QFileInfo(destinationPath).fileName();
}

} // namespace

EndingNoticeText EndingNoticeText::Of(const ReceptionResult& result, const QString& destinationPath)
{
    const QJsonObject table = NoticeTable();
    EndingNoticeText text;
    text.appName = table.value("appName").toString();
    text.icon = table.value("icon").toString();
    text.desktopEntry = table.value("desktopEntry").toString();
    text.summary = table.value("summaries").toObject().value(EndingKey(result.ending)).toString();
    const QString fileName = FileName(result.ending, destinationPath);
    if (!fileName.isEmpty())
        text.summary = table.value("summaryWithFile").toString().arg(text.summary, fileName);
    text.body = QString::fromStdString(OutcomeText::Of(result));
    return text;
}
