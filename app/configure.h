// The configuration file kept between runs.
#pragma once

// Reads the settings saved by the last run.
void LoadConfigure();
// Writes the settings for the next run.
void SaveConfigure();
