#include "CAboutBox.h"

#include "ControlIds.h"
#include "DialogBuilder.h"
#include "DialogPlacement.h"
#include "DialogTemplate.h"

#include <QKeyEvent>

CAboutBox::CAboutBox(QWidget* owner) : QDialog(owner)
{
    BuildDialog(*this, LoadDialogTemplate(DialogId::About));
    CentreOverOwner(*this);
}

void CAboutBox::keyPressEvent(QKeyEvent* event)
{
    // Enter closes the box too; with no button to press, Qt would ignore it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
