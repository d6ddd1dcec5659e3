# JUCE's LV2 client (7.0.5 and 8.0.4 alike) refuses to be instantiated unless the host's
# bufsz:maxBlockLength option is an atom:Int of exactly 4 bytes or an atom:Long: Audacity passes it
# as an atom:Int 8 bytes long (from a size_t), and so lists the plug-in as incompatible. This edit
# reads the length in any of those whole-number forms, and lets neither a missing or nonsensical
# length nor a nonsensical sample rate refuse the plug-in: a safe default stands instead (the
# client's buffers grow for a longer block, and the processor takes any block length).
# (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made.)
set(pulvex_host_options_old [==[
            const lv2_shared::NumericAtomParser parser { *mapFeature };
            const auto blockLengthUrid = mapFeature->map (mapFeature->handle, LV2_BUF_SIZE__maxBlockLength);
            const auto blockSize = parser.parseNumericOption<int64_t> (findMatchingOption (options, blockLengthUrid));

            if (! blockSize.hasValue())
            {
                // The host doesn't specify a maximum block size
                jassertfalse;
                return nullptr;
            }

            return new LV2PluginInstance { sampleRate, *blockSize, pathToBundle, *mapFeature };
]==])
set(pulvex_host_options_new [==[
            // Edited in the build: the host's maximum block length in any whole-number form (an
            // atom:Int of 4 bytes, or of 8 from a size_t as Audacity sends it, or an atom:Long); a
            // missing or nonsensical length or sample rate takes a safe default instead of refusing.
            const auto intType = mapFeature->map (mapFeature->handle, LV2_ATOM__Int);
            const auto longType = mapFeature->map (mapFeature->handle, LV2_ATOM__Long);
            const auto blockLengthUrid = mapFeature->map (mapFeature->handle, LV2_BUF_SIZE__maxBlockLength);
            constexpr int64_t longestBlock = 1 << 20, defaultBlock = 8192;
            constexpr double defaultRate = 48000.0;
            int64_t blockSize = 0;

            for (auto* option = options; option->key != 0 && option->value != nullptr; ++option)
            {
                if (option->key != blockLengthUrid)
                    continue;

                if ((option->type == intType || option->type == longType) && option->size == sizeof (int64_t))
                {
                    std::memcpy (&blockSize, option->value, sizeof (int64_t));
                }
                else if (option->type == intType && option->size == sizeof (int32_t))
                {
                    int32_t length = 0;
                    std::memcpy (&length, option->value, sizeof (int32_t));
                    blockSize = length;
                }
            }

            if (blockSize < 1 || blockSize > longestBlock)
                blockSize = defaultBlock;

            const auto rate = std::isfinite (sampleRate) && sampleRate >= 1000.0 && sampleRate <= 1.0e6 ? sampleRate
                                                                                                       : defaultRate;

            return new LV2PluginInstance { rate, blockSize, pathToBundle, *mapFeature };
]==])
