import QtQuick
import Tarvik

// The setup guide: the step list on the left, the current step's page on the right over the
// footer. A view over its guide alone; Return runs the enabled primary button and, in a revisit,
// Escape closes. finished() asks whoever shows it to close it (a revisit's sheet); a first run
// ends when the guide marks onboarding completed.
Rectangle {
    id: root

    required property SetupGuideModel guide
    // Each step's page by the step's raw value; a step without one shows an empty page.
    property var stepPages: ({
            "welcome": welcomePage,
            "permissions": permissionsPage,
            "languages": languagesPage,
            "keys": keysPage,
            "tryIt": tryItPage,
            "writing": writingPage,
            "model": modelPage,
            "privacy": privacyPage,
            "summary": summaryPage
        })

    signal finished()

    objectName: "setupGuideView"
    implicitWidth: 860
    implicitHeight: 620
    color: Theme.colors.bgApp

    Connections {
        target: root.guide
        function onDismissRequested() {
            root.finished();
        }
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.guide.footer.primaryEnabled
        onActivated: root.guide.runPrimary()
    }
    Shortcut {
        sequence: "Escape"
        enabled: root.guide.footer.showsClose
        onActivated: root.finished()
    }

    // Each page's view model goes with the page.
    Component {
        id: welcomePage
        SetupWelcomeStep {
            id: welcome
            moveOffer: root.guide.welcomeStep(welcome)
        }
    }
    Component {
        id: permissionsPage
        SetupPermissionsStep {
            id: permissions
            viewModel: root.guide.permissionsStep(permissions)
        }
    }

    Component {
        id: languagesPage
        SetupLanguagesStep {
            id: languages
            viewModel: root.guide.languagesStep(languages)
        }
    }
    Component {
        id: keysPage
        SetupKeysStep {
            id: keys
            viewModel: root.guide.keysStep(keys)
        }
    }
    Component {
        id: tryItPage
        SetupTryItStep {
            id: tryIt
            viewModel: root.guide.tryItStep(tryIt)
            onReturnPressed: {
                if (root.guide.footer.primaryEnabled) {
                    root.guide.runPrimary();
                }
            }
        }
    }

    Component {
        id: writingPage
        SetupWritingStep {
            id: writing
            viewModel: root.guide.writingStep(writing)
        }
    }
    Component {
        id: modelPage
        SetupModelStep {
            id: model
            viewModel: root.guide.modelStep(model)
        }
    }
    Component {
        id: privacyPage
        SetupPrivacyStep {
            id: privacy
            viewModel: root.guide.privacyStep(privacy)
        }
    }
    Component {
        id: summaryPage
        SetupSummaryStep {
            id: summary
            viewModel: root.guide.summaryStep(summary)
        }
    }

    SetupStepList {
        id: stepList
        width: 232
        height: parent.height
        guide: root.guide
    }
    Rectangle {
        id: divider
        anchors.left: stepList.right
        width: 1
        height: parent.height
        color: Theme.colors.borderSubtle
    }
    Rectangle {
        anchors.left: divider.right
        anchors.right: parent.right
        height: parent.height
        color: Theme.colors.bgContent

        Loader {
            objectName: "setupStepPage"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: footerRule.top
            sourceComponent: root.stepPages[root.guide.step] ?? null
        }
        Rectangle {
            id: footerRule
            anchors.bottom: footer.top
            width: parent.width
            height: 1
            color: Theme.colors.borderSubtle
        }
        SetupGuideFooter {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            guide: root.guide
            onCloseClicked: root.finished()
        }
    }
}
