/*
 * Lets the user look over a sheet of members before it joins a project. One routine, reread, does
 * the work: it reads the file with the chosen encoding and sheet name, finds names the project
 * already has, works out what would be added, then refills the lists, the summary and the state of
 * the Add button. The constructor runs it once, and a change of encoding, sheet name or collision
 * choice runs it again from the file. The project itself is not written to here; the result stays
 * in imported_ for the caller to take after OK.
 */
#include "ui/import_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "render/qt_text.h"

namespace vek::ui {

namespace {

// Joins the span texts as typed, without parsing them, so spans "400" and "350" show as "400,
// 350".
QString spansText(const Member& m)
{
    QStringList spans;
    for (const std::string& s : m.texts.spans) spans << q(s);
    return spans.join(", ");
}

}  // namespace

// into_ is the dialog's own copy of the project, so each reread compares the sheet with the
// project as it was when the dialog opened. The widgets are all built before any signal is
// connected, because reread writes to nearly all of them.
ImportDialog::ImportDialog(const Project& into, const QString& path, QWidget* parent)
    : QDialog(parent), into_(into), path_(path)
{
    setWindowTitle("Import members");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* file = new QLabel(QFileInfo(path).fileName());
    file->setToolTip(path);
    form->addRow("File:", file);
    encoding_ = new QComboBox;
    encoding_->addItem("UTF-8, else Windows 1252", int(import::Encoding::automatic));
    encoding_->addItem("Windows 1252 (Western)", int(import::Encoding::cp1252));
    encoding_->addItem("Windows 1254 (Turkish)", int(import::Encoding::cp1254));
    encoding_->addItem("Windows 1256 (Arabic)", int(import::Encoding::cp1256));
    encoding_->addItem("UTF-8 only", int(import::Encoding::utf8));
    encoding_->setToolTip("How a CSV file's text is read when it is not UTF-8");
    form->addRow("CSV encoding:", encoding_);
    sheet_ = new QLineEdit;
    sheet_->setPlaceholderText("Members, else the first");
    sheet_->setToolTip("The workbook's sheet of members (a sheet \"Loose bars\" is read beside it)");
    form->addRow("Sheet:", sheet_);
    layout->addLayout(form);

    auto* names = new QGroupBox("Names the project has already");
    auto* namesLayout = new QVBoxLayout(names);
    collisionText_ = new QLabel;
    collisionText_->setWordWrap(true);
    skip_ = new QRadioButton("Skip those rows");
    rename_ = new QRadioButton("Add them under the next free name");
    // Checked before toggled is connected below, so this first choice does not start a read while
    // the lists are still unbuilt.
    skip_->setChecked(true);
    namesLayout->addWidget(collisionText_);
    namesLayout->addWidget(skip_);
    namesLayout->addWidget(rename_);
    layout->addWidget(names);

    members_ = new QTreeWidget;
    members_->setHeaderLabels({"row", "member", "count", "detail", "spans (cm)"});
    members_->setRootIsDecorated(false);
    members_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(new QLabel("To add:"));
    layout->addWidget(members_, 2);
    layout->addWidget(new QLabel("Refused, and warnings:"));
    problems_ = new QListWidget;
    layout->addWidget(problems_, 1);
    summary_ = new QLabel;
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons_->button(QDialogButtonBox::Ok)->setText("Add");
    // Tests canAdd again when OK arrives, so the dialog cannot be accepted with a refusal
    // standing, whatever the button's state.
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
        if (canAdd()) accept();
    });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);

    connect(encoding_, &QComboBox::currentIndexChanged, this, [this] { reread(); });
    // editingFinished comes on Return or loss of focus, so the file is not read again at every
    // letter typed.
    connect(sheet_, &QLineEdit::editingFinished, this, [this] { reread(); });
    // The two radio buttons share a parent and exclude each other, so skip_ toggles whichever one
    // is picked. Connecting rename_ as well would read the file twice for one choice.
    connect(skip_, &QRadioButton::toggled, this, [this] { reread(); });
    resize(760, 560);
    reread();
    // Must follow reread, which fills collisions_.
    names->setVisible(!collisions_.isEmpty());
}

void ImportDialog::reread()
{
    import::ReadOptions options;
    // The combo box carries each encoding as an int in its item data, so the order and wording of
    // the entries can change without touching this cast.
    options.encoding = static_cast<import::Encoding>(encoding_->currentData().toInt());
    options.sheet = sheet_->text().trimmed().toStdString();
    import::BookRead book = import::readBook(QFile::encodeName(path_).toStdString(), options);
    readError_ = book.error;
    readWarnings_ = book.warnings;
    sheets_ = std::move(book.sheets);
    collisions_.clear();
    // The colliding names must be known before importSheets runs, since whether there are any
    // decides the policy passed to it: refuse when there are none, otherwise skip or rename by the
    // radio buttons.
    for (const std::string& n : import::collidingNames(sheets_, into_)) collisions_ << q(n);
    collisionText_->setText(collisions_.join(", "));
    imported_ = readError_.empty() ? import::importSheets(sheets_, into_,
                                                          collisions_.isEmpty() ? import::Collisions::refuse
                                                          : skip_->isChecked()  ? import::Collisions::skip
                                                                                : import::Collisions::rename)
                                   : import::Imported{};
    // A file that could not be read becomes a fault beside an empty result. The list, the summary
    // and canAdd then treat it like a refused row and need no case of their own.
    if (!readError_.empty()) imported_.faults.push_back(QFileInfo(path_).fileName().toStdString() + " " + readError_);

    members_->clear();
    // memberRows runs parallel to members: entry i holds the sheet row shown for member i.
    for (std::size_t i = 0; i < imported_.members.size(); ++i) {
        const Member& m = imported_.members[i];
        members_->addTopLevelItem(
            new QTreeWidgetItem({QString::number(imported_.memberRows[i]), q(m.name), QString::number(m.count),
                                 QString::number(m.detail), spansText(m)}));
    }
    problems_->clear();
    for (const QString& p : problems()) problems_->addItem(p);
    // Warnings go below the refusals in the same list, greyed and prefixed, and do not stop the
    // import, as canAdd looks only at faults.
    for (const QString& w : warnings()) {
        auto* item = new QListWidgetItem("warning: " + w);
        item->setForeground(palette().color(QPalette::PlaceholderText));
        problems_->addItem(item);
    }
    const auto n = imported_.members.size(), loose = imported_.looseBars.size();
    // One fault blocks the whole sheet, so the counts of members and loose bars are shown only
    // when there is none. The colliding names are filled in by the last arg call, so a "%1" inside
    // a name is not taken for a place marker.
    if (!imported_.faults.empty())
        summary_->setText(QString("Nothing can be added while the sheet has %1 %2: correct the sheet and import it "
                                  "again.")
                              .arg(imported_.faults.size())
                              .arg(imported_.faults.size() == 1 ? "refusal" : "refusals"));
    else
        summary_->setText(QString("%1 %2 and %3 %4 will be added as one step (Edit › Undo takes them back).%5")
                              .arg(n)
                              .arg(n == 1 ? "member" : "members")
                              .arg(loose)
                              .arg(loose == 1 ? "loose bar" : "loose bars")
                              .arg(!collisions_.isEmpty() && skip_->isChecked()
                                       ? " The rows of " + collisions_.join(", ") + " are skipped."
                                       : QString()));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(canAdd());
}

QStringList ImportDialog::problems() const
{
    QStringList out;
    for (const std::string& f : imported_.faults) out << q(f);
    return out;
}

// Warnings from reading the file come first, then those from turning its sheets into members.
QStringList ImportDialog::warnings() const
{
    QStringList out;
    for (const std::string& w : readWarnings_) out << q(w);
    for (const std::string& w : imported_.warnings) out << q(w);
    return out;
}

QStringList ImportDialog::collisions() const { return collisions_; }

// Any value other than rename selects skip. A real change fires toggled and so rereads the file;
// choosing what is already checked does nothing.
void ImportDialog::chooseCollisions(import::Collisions way)
{
    (way == import::Collisions::rename ? rename_ : skip_)->setChecked(true);
}

// Finds the entry by its stored value. If the index changes, the combo box's signal runs reread
// before this returns.
void ImportDialog::chooseEncoding(import::Encoding encoding)
{
    encoding_->setCurrentIndex(encoding_->findData(int(encoding)));
}

// Loose bars alone are enough: no faults, 0 members and 2 loose bars gives true, while 5 members
// with 1 fault gives false.
bool ImportDialog::canAdd() const
{
    return imported_.faults.empty() && (!imported_.members.empty() || !imported_.looseBars.empty());
}

}  // namespace vek::ui
