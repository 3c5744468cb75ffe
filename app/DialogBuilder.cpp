#include "DialogBuilder.h"

#include "AccessibleRoles.h"
#include "DialogUnits.h"
#include "DigitsOnlyFilter.h"
#include "FocusFirstLineEdit.h"
#include "SmoothProgressBar.h"
#include "VectorPicture.h"
#include "WrappedLabel.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

struct BuildContext {
    QDialog& dialog;
    DialogBaseUnits base;
    bool hasDefaultButton;
};

Qt::WindowFlags WindowFlags(const QStringList& style)
{
    Qt::WindowFlags flags = style.contains("toolWindow") ? Qt::Tool : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.contains("systemMenu"))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style.contains("minimizeBox"))
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

bool HasDefaultButton(const DialogTemplate& dialogTemplate)
{
    return std::any_of(dialogTemplate.controls.begin(), dialogTemplate.controls.end(),
                       [](const ControlTemplate& control) { return control.kind == "defaultButton"; });
}

Qt::Alignment HorizontalAlignment(const QStringList& style)
{
    return style.contains("centre") ? Qt::AlignHCenter : Qt::AlignLeft;
}

Qt::Alignment VerticalAlignment(const QStringList& style)
{
    return style.contains("vcentre") ? Qt::AlignVCenter : Qt::AlignTop;
}

// A second line of lesser weight, under a main one.
void MakeSmall(QLabel& label, const QStringList& style)
{
    if (!style.contains("small"))
        return;
    QFont font = label.font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.85);
    else
        font.setPixelSize(std::max(1, font.pixelSize() * 85 / 100));
    label.setFont(font);
}

void MakeSunken(QLabel& label, const QStringList& style)
{
    if (style.contains("sunken"))
        label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// In a dialog with a default button, a focused button takes Enter (Qt's
// autoDefault), as the Windows dialog manager moves the default to it. In a
// dialog without one, autoDefault would make Qt promote the first button to
// default when the dialog shows, which Windows never does.
QWidget* CreateButton(const ControlTemplate& control, const BuildContext& context)
{
    auto* button = new QPushButton(control.text, &context.dialog);
    const bool isDefault = control.kind == "defaultButton";
    button->setAutoDefault(isDefault || context.hasDefaultButton);
    button->setDefault(isDefault);
    button->setGeometry(DialogUnitsToPixels(control.rect, context.base));
    return button;
}

QWidget* CreateEdit(const ControlTemplate& control, const BuildContext& context)
{
    auto* edit = new FocusFirstLineEdit(control.text, &context.dialog);
    edit->setAlignment(HorizontalAlignment(control.style) | Qt::AlignVCenter);
    edit->setFrame(control.style.contains("border"));
    if (control.style.contains("digitsOnly"))
        edit->installEventFilter(new DigitsOnlyFilter(edit));
    edit->setGeometry(DialogUnitsToPixels(control.rect, context.base));
    return edit;
}

QWidget* CreateStatic(const ControlTemplate& control, const BuildContext& context)
{
    QLabel* label = control.style.contains("ellipsis") ? new WrappedLabel(&context.dialog)
                                                       : new QLabel(&context.dialog);
    if (control.style.contains("status"))
        AccessibleRoles::MarkStatusLine(*label);
    label->setText(control.text);
    label->setAlignment(HorizontalAlignment(control.style) | VerticalAlignment(control.style));
    // A vertically centred text is one line; the others wrap at words.
    label->setWordWrap(!control.style.contains("vcentre"));
    label->setTextFormat(Qt::PlainText);
    MakeSmall(*label, control.style);
    MakeSunken(*label, control.style);
    label->setGeometry(DialogUnitsToPixels(control.rect, context.base));
    return label;
}

// Drawn from its vector source to fill its frame, whatever the font and the
// desktop's scale.
QWidget* CreatePicture(const ControlTemplate& control, const BuildContext& context)
{
    auto* label = new QLabel(&context.dialog);
    MakeSunken(*label, control.style);
    label->setGeometry(DialogUnitsToPixels(control.rect, context.base));
    label->setPixmap(
        RenderVectorPicture(control.picture, label->contentsRect().size(), label->devicePixelRatioF()));
    label->setAccessibleName(control.text);
    return label;
}

// The template's height is the list's when dropped; closed, the box has the
// style's own height.
QWidget* CreateDropDownList(const ControlTemplate& control, const BuildContext& context)
{
    auto* combo = new QComboBox(&context.dialog);
    QStringList items = control.items;
    if (control.style.contains("sorted"))
        std::sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    combo->addItems(items);
    const QRect dropped = DialogUnitsToPixels(control.rect, context.base);
    const int closedHeight = combo->sizeHint().height();
    const int itemHeight = std::max(1, combo->fontMetrics().height());
    combo->setMaxVisibleItems(std::max(1, (dropped.height() - closedHeight) / itemHeight));
    combo->setGeometry(QRect(dropped.topLeft(), QSize(dropped.width(), closedHeight)));
    return combo;
}

QWidget* CreateProgress(const ControlTemplate& control, const BuildContext& context)
{
    auto* progress = new SmoothProgressBar(&context.dialog);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setGeometry(DialogUnitsToPixels(control.rect, context.base));
    return progress;
}

QWidget* CreateControl(const ControlTemplate& control, const BuildContext& context)
{
    if (control.kind == "button" || control.kind == "defaultButton")
        return CreateButton(control, context);
    if (control.kind == "edit")
        return CreateEdit(control, context);
    if (control.kind == "static")
        return CreateStatic(control, context);
    if (control.kind == "picture")
        return CreatePicture(control, context);
    if (control.kind == "dropDownList")
        return CreateDropDownList(control, context);
    if (control.kind == "progress")
        return CreateProgress(control, context);
    qFatal("Dialog control %d has an unknown kind \"%s\"", control.id, qPrintable(control.kind));
}

// A list's or an edit field's visible text is its value, so Qt on Linux
// names it by a label whose buddy it is, and tells the list's current item as
// its name. The window shows no such labels (the layout makes the purpose
// plain to the eye), so a hidden one carries the purpose for the ear.
void LabelForAssistiveTechnology(QWidget& control, const QString& purpose, QDialog& dialog)
{
    auto* label = new QLabel(purpose, &dialog);
    label->setBuddy(&control);
    label->hide();
}

void Describe(QWidget& widget, const ControlTemplate& control, QDialog& dialog)
{
    if (control.description.isEmpty())
        return;
    widget.setAccessibleDescription(control.description);
    if (control.kind == "dropDownList" || control.kind == "edit")
        LabelForAssistiveTechnology(widget, control.description, dialog);
}

// The file chooser is driven without a widget of its own.
bool HasWidget(const ControlTemplate& control)
{
    return control.kind != "fileChooser";
}

} // namespace

QHash<int, QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate)
{
    AccessibleRoles::Install();
    if (dialogTemplate.style.contains("applicationWindow"))
        AccessibleRoles::MarkApplicationWindow(dialog);
    dialog.setWindowTitle(dialogTemplate.caption);
    dialog.setWindowFlags(WindowFlags(dialogTemplate.style));
    dialog.setFont(DialogFont());
    const BuildContext context{dialog, BaseUnitsOf(dialog.font()), HasDefaultButton(dialogTemplate)};
    dialog.setFixedSize(DialogUnitsToPixels(dialogTemplate.size, context.base));

    QHash<int, QWidget*> widgets;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        if (!HasWidget(control))
            continue;
        QWidget* widget = CreateControl(control, context);
        Describe(*widget, control, dialog);
        if (control.id != -1)
            widgets.insert(control.id, widget);
    }
    return widgets;
}
