#include "CCommonDialog1.h"

#include <QFileDialog>
#include <QSettings>

namespace {

// Qt's dialog saves its history and layout in the user's QtProject.conf as
// it closes. The program keeps nothing between runs, so Qt's user settings
// are pointed where no file can be made (a path under a device file): the
// dialog then starts fresh each time and leaves nothing behind.
void KeepNoDialogState()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/dev/null");
}

} // namespace

bool CCommonDialog1::ShowSave()
{
    KeepNoDialogState();
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}
