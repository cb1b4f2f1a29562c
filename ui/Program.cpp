#include "ui/Program.h"

#include "settings/KeyFile.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "shell/Maker.h"
#include "shell/WebPage.h"
#include "ui/ErrorHandler.h"
#include "ui/FileTypeCommand.h"
#include "ui/QtEventPump.h"
#include "ui/TUSLAR.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/frm_abt.h"

namespace sev {

Program::Program(const Options &options)
    : m_store(std::make_unique<SettingsStore>())
{
    TForm1::Options fo;
    fo.sound = options.sound;
    fo.arguments = options.arguments;
    m_form = std::make_unique<TForm1>(fo);
    TForm1 *form = m_form.get();
    form->loadSettingsHook = [this, form] { loadSettings(*m_store, *form, form->state()); };
    form->saveSettingsHook = [this, form] { saveSettings(*m_store, *form, form->state()); };
    form->FormCreate();

    m_help = new TForm3(form);
    const QString keyPath = options.keyFilePath.isEmpty()
                                ? KeyFile::chooseLocation(form->state().ProgramDir)
                                : options.keyFilePath;
    m_keys = new TFRMTUS(form, keyPath, [form](int code, std::uint16_t value) {
        if (Action *a = form->noteAction(code))
            a->setShortcut(value);
    });
    m_about = new Tabtx(form);
    wireCommands();
}

Program::~Program()
{
    // The auxiliary windows are children of the main window and go with it.
}

void Program::wireCommands()
{
    TForm1 *form = m_form.get();
    form->action(QStringLiteral("mnyardim"))->setHandler([this, form] {
        form->stopRecording();
        m_help->showWindow();
    });
    auto showAbout = [this, form] {
        form->stopRecording();
        m_about->showWindow();
    };
    form->action(QStringLiteral("mnben"))->setHandler(showAbout);
    form->bilgiClick = showAbout;
    form->action(QStringLiteral("mnklavye"))->setHandler([this, form] {
        form->stopRecording();
        ModalScope modal;
        m_keys->exec();
    });
    form->action(QStringLiteral("mnyenisurum"))->setHandler([form] {
        form->stopRecording();
        openWebPage(maker::webAddress());
    });
    form->DosyaTrTanmla1Click = [form] {
        ModalScope modal;
        registerFileTypeCommand(form);
    };
}

} // namespace sev
