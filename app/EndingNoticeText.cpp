/*
 * Composes a notice from an ending's words and the string table in the program's resources, which
 * is read again for each notice.
 */
#include "EndingNoticeText.h"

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

} // namespace

EndingNoticeText EndingNoticeText::Of(const EndingWords& words, const QString& destinationPath)
{
    const QJsonObject table = NoticeTable();
    EndingNoticeText text;
    text.appName = table.value("appName").toString();
    text.icon = table.value("icon").toString();
    text.desktopEntry = table.value("desktopEntry").toString();
    text.summary = QString::fromStdString(words.noticeSummary);
    // The file's own name, not its folders: the body's reasons give the full
    // path where it matters.
    const QString fileName = QFileInfo(destinationPath).fileName();
    // Without a file name the plain summary stands. Otherwise one arg() call fills both places in
    // a single pass, so a file name containing "%1" stays as it is; chained calls could replace
    // it.
    if (words.noticeNamesFile && !fileName.isEmpty())
        text.summary = table.value("summaryWithFile").toString().arg(text.summary, fileName);
    text.body = QString::fromStdString(words.outcome);
    return text;
}
