// Opening a project file as Open Project does, over the bundled knowledge
// base with unsaved deletions: anything but one full set is refused with the
// program's message and changes nothing; a full set becomes the working
// matrices, the lists are refreshed and both report levels are built.

#include "commands/projectcommands.h"
#include "consoledesktop.h"
#include "fuzzinput.h"
#include "fuzzrequire.h"
#include "messages.h"
#include "reports/screeningreport.h"

namespace {

const ScreeningModel &startedModel()
{
    static const ScreeningModel model = [] {
        ConsoleDesktop desktop;
        ScreeningForm form(desktop);
        form.OnInitialUpdate(QStringLiteral(QUENDREL_DATA_DIR));
        return form.model();
    }();
    return model;
}

// The file's cells became the working matrices; the refresh only erases the
// condition links of the strategies it leaves out.
void requireTheFilesCells(const QByteArray &working, const uint8_t *data)
{
    const int conditionsFrom = matrixOffset(Matrix::StrategyCondition);
    const int conditionsTo = conditionsFrom + cellCount(Matrix::StrategyCondition);
    for (int i = 0; i < kMatrixSetBytes; ++i) {
        const bool erasable = i >= conditionsFrom && i < conditionsTo;
        require(static_cast<uint8_t>(working[i]) == data[i] || (erasable && working[i] == 0));
    }
}

// Every listed item is a name of its list's catalogue.
void requireListsFromTheCatalogues(const ScreeningForm &form)
{
    for (int l = 0; l < kFormListCount; ++l) {
        const ListBox &list = form.list(static_cast<FormList>(l));
        const Catalogue c = ScreeningForm::catalogueOf(static_cast<FormList>(l));
        for (int i = 0; i < list.GetCount(); ++i)
            require(form.model().indexOf(c, list.GetText(i)) >= 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInputFile input(data, size);
    ConsoleDesktop desktop;
    ScreeningForm form(desktop);
    form.model() = startedModel();
    form.model().setModified(true);
    const QByteArray before = form.model().workingBlock();

    const bool opened = ProjectCommands(form, desktop).OpenProjectFile(input.path());

    if (size != static_cast<size_t>(kMatrixSetBytes)) {
        require(!opened);
        require(desktop.messages() == QStringList{QString::fromLatin1(Messages::kFileReadFailed)});
        require(form.model().workingBlock() == before);
        require(form.model().isModified());
        return 0;
    }
    require(opened);
    require(desktop.messages().isEmpty());
    requireTheFilesCells(form.model().workingBlock(), data);
    require(!form.model().isModified());
    requireListsFromTheCatalogues(form);
    for (bool detailed : {false, true}) {
        const QByteArray report = ScreeningReport::build(form.model(), detailed);
        require(report.startsWith(detailed ? "System Report (Level 2)\r\n" : "System Report (Level 1)\r\n"));
        require(report.endsWith("\r\nEnd of Report."));
    }
    return 0;
}
