// Publishes the kit's classes (TFsPicture, TFsImageButton, TFsEdit) in the
// registry that form definitions are read and written through.
#pragma once

// Registers the kit's classes once; later calls do nothing. Call it before
// reading a definition that uses them.
void RegisterKitClasses();
