#pragma once

#include "archive/file_folder.h"

// The header and directory were read whole: the archive lists what its header counts.
bool FolderOpenedWhole(const TFileFolder& Folder);

// Whether Copy is still what the conversion made of Shipped: its directory read whole, its
// members back to back up to the end of the file, every name one the conversion gives from
// a member of Shipped, the copied members byte for byte as in Shipped, and the joined
// pictures with every chunk intact. A cut or flipped bits anywhere show; nothing is decoded.
bool WorkingCopyWhole(const TFileFolder& Copy, const TFileFolder& Shipped);
