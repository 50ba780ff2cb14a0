#pragma once

#include "PanelFixture.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "editor/EditA_Con.h"
#include "editor/EditViewModule.h"
#include "editor/EditorPanelHooks.h"
#include "editor/EnvClass.h"
#include "editor/Q6_FunctionsModuleView.h"
#include "editor/VoicesCont.h"
#include "editor/segm7_Class.h"
#include "model/ProgramDisplayHooks.h"

#include <QApplication>

#include <memory>

// The program editor view over the panel fixture, wired as start-up wires it, in a window of
// its own sized like the main window's editor area.
class EditorPanelFixture : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // The program display shows category names from the library.
        if (!NewLibrary_Module::PLIB)
            NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        Group_Voice_Module::ScaleED = 0.75f;
        Group_Voice_Module::DispIndexL = 0;
        Group_Voice_Module::DispIndexT = 0;
        // No top frame here: the places an opened top frame writes for its four sections (the
        // first of them is the left edge of an arrangement at index 1) start empty.
        for (const std::size_t section : {1, 10, 12, 13}) {
            Group_Voice_Module::GR_L[section] = 0;
            Group_Voice_Module::GR_T[section] = 0;
        }
        EditViewModule::mHorScr = 0;
        Q6_FunctionsModule::Display_Type = 0;
        host = std::make_unique<QWidget>();
        host->resize(978, 635);
        view = EditorPanelHooks::install(host.get());
        ASSERT_NE(view, nullptr);
        view->setGeometry(0, 0, 978, 635);
        host->show();
        view->Change_ViewMode(true, 0.75f, false);
    }

    void TearDown() override
    {
        host.reset();
        programDisplayHooks() = ProgramDisplayHooks{};
        PanelFixture::TearDown();
    }

    EditA_Con &panel() { return *view->EdPA(); }

    std::unique_ptr<QWidget> host;
    VoicesCont *view = nullptr;
};
