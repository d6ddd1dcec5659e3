#include "render/RenderPlan.h"

#include "render/PathIdentity.h"

#include <map>

namespace RenderPlan
{
namespace
{
// Who holds a path: an input, or a file of the run as its output or picture.
struct Holder
{
    enum class Role { input, output, picture } role;
    size_t file;
};

juce::String describe(const Holder& holder, const std::vector<PlannedFile>& files)
{
    const auto& file = files[holder.file];
    switch (holder.role)
    {
        case Holder::Role::input: return "would replace the input " + file.input.getFullPathName();
        case Holder::Role::output: return "would also be the output of " + file.input.getFullPathName();
        case Holder::Role::picture: return "would also be the picture of " + file.input.getFullPathName();
    }
    return {};
}

void refuse(PlannedFile& file, const juce::String& why)
{
    if (file.refusal.isEmpty())
        file.refusal = why + "; nothing was written for it";
}
} // namespace

std::vector<PlannedFile> plan(const juce::Array<juce::File>& inputs,
                              const std::function<juce::File(const juce::File&)>& outputFor, const Pictures& pictures)
{
    // The same file named twice (itself and in its folder, say) is shaped once.
    juce::Array<juce::File> distinct;
    juce::StringArray seen;
    for (const auto& input : inputs)
        if (! seen.contains(PathIdentity::of(input)))
        {
            seen.add(PathIdentity::of(input));
            distinct.add(input);
        }

    std::vector<PlannedFile> files;
    const bool pictureFolder = pictures.isFolder || pictures.path.isDirectory() || distinct.size() > 1;
    for (const auto& input : distinct)
    {
        PlannedFile file { input, outputFor(input), {}, {} };
        if (pictures.path != juce::File())
            file.picture = pictureFolder ? pictures.path.getChildFile(file.output.getFileNameWithoutExtension() + ".png")
                                         : pictures.path;
        files.push_back(file);
    }

    // Every path the run reads or writes, with all who hold it.
    std::map<juce::String, std::vector<Holder>> holders;
    for (size_t i = 0; i < files.size(); ++i)
    {
        holders[PathIdentity::of(files[i].input)].push_back({ Holder::Role::input, i });
        holders[PathIdentity::of(files[i].output)].push_back({ Holder::Role::output, i });
        if (files[i].picture != juce::File())
            holders[PathIdentity::of(files[i].picture)].push_back({ Holder::Role::picture, i });
    }

    // A path written must be held by nothing else: no input (that file's own or another's), and no
    // other output or picture.
    for (const auto& [path, all] : holders)
        for (const auto& writer : all)
        {
            if (writer.role == Holder::Role::input)
                continue;
            for (const auto& other : all)
                if (other.file != writer.file || other.role != writer.role)
                {
                    const auto& target = writer.role == Holder::Role::output ? files[writer.file].output : files[writer.file].picture;
                    refuse(files[writer.file], "its " + juce::String(writer.role == Holder::Role::output ? "output " : "picture ")
                                                   + target.getFullPathName() + " " + describe(other, files));
                    break;
                }
        }
    return files;
}
} // namespace RenderPlan
