// The parts of the VST3 SDK that JUCE carries which read and write .vstpreset files (the SDK's
// PresetFile, its memory stream, and what they need), compiled once for our tools. They are the
// SDK's own code, built as the SDK builds it, without our warnings.

#include <pluginterfaces/base/conststringtable.cpp>
#include <pluginterfaces/base/coreiids.cpp>
#include <pluginterfaces/base/funknown.cpp>
#include <base/source/baseiids.cpp>
#include <base/source/fbuffer.cpp>
#include <base/source/fdebug.cpp>
#include <base/source/fobject.cpp>
#include <base/source/fstring.cpp>
#include <base/source/updatehandler.cpp>
#include <base/thread/source/flock.cpp>
#include <public.sdk/source/common/memorystream.cpp>
#include <public.sdk/source/vst/vstpresetfile.cpp>
