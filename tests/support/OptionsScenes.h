#ifndef OPTIONS_SCENES_H
#define OPTIONS_SCENES_H

// The options window and the About box as the main window opens them.
void OpenOptionsScene();
void OpenAboutScene();

#endif // OPTIONS_SCENES_H
