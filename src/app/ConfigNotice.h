#pragma once

class CentralModel;

/** Shows, through the message service, what the central model has to tell about Telvo.cfg
    (a file set aside, a failed write); nothing when there is nothing new. */
void showConfigNotice (CentralModel& model);

/** Saves Telvo.cfg while a message can still be shown, so that a save that fails at quit is
    told before the program ends. */
void saveConfigBeforeQuit();
