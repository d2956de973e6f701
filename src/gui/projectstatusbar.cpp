#include "projectstatusbar.h"

#include "screeninghistory.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

namespace {

// A label that shows as much of its text as its room holds, shortened in the
// middle, while its text, and so what screen readers read and the tooltip,
// stays whole.
class ShorteningLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(room, int(alignment()) | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
    }
};

QLabel *addLabel(QStatusBar *bar, const char *name, bool permanent)
{
    auto *label = new ShorteningLabel(bar);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment((permanent ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // The status line never makes the window wider: long texts are shortened.
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (permanent)
        bar->addPermanentWidget(label, 3);
    else
        bar->addWidget(label, 2);
    return label;
}

}  // namespace

ProjectStatusBar::ProjectStatusBar(ScreeningHistory &history, QWidget *parent) : QStatusBar(parent), m_history(history)
{
    setObjectName(QStringLiteral("StatusBar"));
    setAccessibleName(tr("Project status"));
    m_project = addLabel(this, "ProjectFile", false);
    // The mark's text stays; it shows while there are unsaved changes.
    m_unsaved = addLabel(this, "UnsavedChanges", false);
    m_unsaved->setText(tr("Unsaved changes"));
    m_unsaved->setToolTip(tr("The screening has changes that no project file holds"));
    QFont bold = m_unsaved->font();
    bold.setBold(true);
    m_unsaved->setFont(bold);
    m_knowledgeBase = addLabel(this, "KnowledgeBase", true);

    connect(&history, &ScreeningHistory::formChanged, this, &ProjectStatusBar::refresh);
    connect(&history, &ScreeningHistory::projectFileUsed, this, &ProjectStatusBar::refresh);
    connect(&history.stack(), &QUndoStack::indexChanged, this, &ProjectStatusBar::refresh);
    refresh();
}

void ProjectStatusBar::setKnowledgeBaseInstalled(bool installed)
{
    m_installed = installed;
    refresh();
}

QString ProjectStatusBar::projectText() const
{
    const std::optional<QString> &project = m_history.commands().currentProject();
    return tr("Project: %1").arg(project ? QFileInfo(*project).fileName() : tr("Not saved"));
}

QString ProjectStatusBar::unsavedText() const
{
    return m_history.form().model().isModified() ? m_unsaved->text() : QString();
}

QString ProjectStatusBar::knowledgeBaseText() const
{
    const QString &folder = m_history.form().knowledgeBaseFolder();
    if (folder.isEmpty())
        return QString();
    return (m_installed ? tr("Knowledge base: %1 (installed with Quendrel)") : tr("Knowledge base: %1"))
        .arg(QDir::toNativeSeparators(folder));
}

void ProjectStatusBar::refresh()
{
    // A label raises its accessibility event only when its text changes.
    const std::optional<QString> &project = m_history.commands().currentProject();
    m_project->setText(projectText());
    m_project->setToolTip(project ? QDir::toNativeSeparators(*project) : QString());
    m_unsaved->setVisible(m_history.form().model().isModified());
    m_knowledgeBase->setText(knowledgeBaseText());
    m_knowledgeBase->setToolTip(m_knowledgeBase->text());
}
