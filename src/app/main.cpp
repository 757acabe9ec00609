#include "model/AppState.h"
#include "platform/capture/ScreenCaptureAccess.h"
#include "platform/desktop/RandrScreenList.h"
#include "recording/CaptureServices.h"
#include "recording/EditorCommands.h"
#include "recording/EditorContainer.h"
#include "recording/EditorStandInPage.h"
#include "recording/FileDialogPanels.h"
#include "recording/FileRevealer.h"
#include "recording/MainWindow.h"
#include "recording/PermissionService.h"
#include "recording/RecordingFlow.h"

#include <QApplication>
#include <QScreen>
#include <memory>

using namespace tamrix;

namespace {

// The screen that holds the main window, matched to the desktop's by name, else the primary one.
std::optional<desktop::Screen> mainScreen(desktop::ScreenList& list, QWidget* window) {
    std::vector<desktop::Screen> screens = list.screens();
    if (window && window->screen()) {
        const std::string name = window->screen()->name().toStdString();
        for (const desktop::Screen& screen : screens)
            if (screen.name == name) return screen;
    }
    return list.mainScreen();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamrix");
    QApplication::setDesktopFileName("com.tamrix.app");

    auto screenList = std::make_shared<desktop::RandrScreenList>();
    std::optional<desktop::Screen> main = screenList->mainScreen();
    AppState appState(main ? main->id : 0);
    PermissionService permission([] { return capture::canCaptureScreen(); });

    FlowScreens screens{[screenList, &appState] { return mainScreen(*screenList, appState.mainWindow()); },
                        [screenList] { return screenList->screens(); }};
    RecordingFlow flow(appState, CaptureServices::system(), screens);

    FileDialogPanels panels;
    EditorCommands commands(appState, panels, panels, &revealInFileManager);
    // The editor of a recording; the stand-in page until the full editor is built.
    EditorContainer::Factory makeEditor = [](const EditorInputs& inputs) -> QWidget* {
        return new EditorStandInPage(inputs);
    };
    auto* editorPage = new EditorContainer(
        appState, makeEditor,
        EditorContainer::Commands{
            [&commands](ExportFormat format, VideoExporter::ExportResolution resolution) {
                commands.exportRecording(format, resolution);
            },
            [&commands] { commands.startNewRecording(); }, [&commands] { commands.saveProject(); },
            [&commands] { commands.loadProject(); }});
    MainWindow window(appState, permission, flow, editorPage,
                      MainWindow::Commands{[&commands] { commands.loadProject(); },
                                           [&commands] { return commands.isExporting(); },
                                           [&commands] { commands.discardExport(); }});
    panels.setParentWidget(&window);

    // --- Area overlay and window picker -------------------------------------------------------
    // Their widgets are created here, from the flow's requests, and answer through the flow:
    //   RecordingFlow::selectionOverlayRequested(screen) -> show the overlay on that screen and
    //     appState.setOverlayWindow(it); it answers flow.areaSelected(rect, displayID) or
    //     flow.areaSelectionCancelled(), after hiding itself (then deleteLater).
    //   RecordingFlow::selectionOverlayCloseRequested() -> close the overlay without an answer.
    //   RecordingFlow::showWindowPickerChanged(true) -> open the picker on the window; it answers
    //     flow.selectWindow(capture::Window) or flow.windowPickerCancelled(); false -> close it.
    // -------------------------------------------------------------------------------------------

    window.resize(340, 120);
    window.show();
    return app.exec();
}
