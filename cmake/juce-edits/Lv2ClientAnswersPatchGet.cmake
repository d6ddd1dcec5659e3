# JUCE's LV2 client (7.0.5 and 8.0.4 alike) declares every parameter as a patch property and reports
# a value only when it changes, but ignores a host's patch:Get, the LV2 patch extension's request for
# the current values. Hosts send one after loading a project or opening their controls (Ardour's
# generic plug-in window, jalv at start): they get no answer, and keep showing what they last sent
# themselves. This build step compiles the client so that it answers a patch:Get in the run that
# receives it: without a property, every parameter; with one of ours, that parameter; anything else
# is ignored. The answer is the client's usual patch:Set messages, queued through the lock-free flags
# that carry its own change reports, so the audio thread neither allocates nor locks for it. The
# client also refuses a patch:Set whose value is missing or not a finite number, and an object too
# short to hold its type.
# (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made.)

# A value that is not a finite number is no setting: JUCE's client would store a NaN as the
# parameter's value, which the host then reads back, and turn an infinity into an end of the range
# (the output trim's +12 dB).
set(pulvex_finite_setting_old [==[
    void setValueFromHost (LV2_URID urid, float value) noexcept
    {
]==])
set(pulvex_finite_setting_new [==[
    void setValueFromHost (LV2_URID urid, float value) noexcept
    {
        // Edited in the build: a value that is not a finite number changes nothing.
        if (! std::isfinite (value))
            return;

]==])

# The requested parameters are flagged as changed; the client's next report (in the same run) then
# writes each one's current value.
set(pulvex_report_request_old [==[
    struct Options
    {
        bool parameterValue, gestureBegin, gestureEnd;
    };
]==])
set(pulvex_report_request_new [==[
    // Edited in the build: a host's patch:Get asks for the current values.
    void requestReport (LV2_URID urid) noexcept
    {
        const auto it = uridToIndexMap.find (urid);

        if (it != uridToIndexMap.end())
            stateCache.setBits (it->second, newClientValue);
    }

    void requestReportOfAll() noexcept
    {
        for (size_t index = 0; index < indexToUridMap.size(); ++index)
            stateCache.setBits (index, newClientValue);
    }

    struct Options
    {
        bool parameterValue, gestureBegin, gestureEnd;
    };
]==])

# A malformed message is dropped before the client reads it: JUCE's patch:Set reader computes an
# address past a missing value (undefined behaviour), and its readers take an object's type from
# past the end of an object too short to hold one.
set(pulvex_drop_malformed_old [==[
        ports.forEachInputEvent ([&] (const LV2_Atom_Event* event)
        {
]==])
set(pulvex_drop_malformed_new [==[
        ports.forEachInputEvent ([&] (const LV2_Atom_Event* event)
        {
            // Edited in the build: see readPatchMessage.
            const auto patchMessage = readPatchMessage (event);

            if (patchMessage.isMalformed)
                return;

]==])

# Each incoming event is checked for a request, next to the client's handling of patch:Set.
set(pulvex_read_request_old [==[
            patchSetHelper.processPatchSet (event, Callback { *this });
]==])
set(pulvex_read_request_new [==[
            patchSetHelper.processPatchSet (event, Callback { *this });
            answerPatchGet (patchMessage);
]==])

set(pulvex_answer_request_old [==[
private:
    void audioProcessorParameterChanged (AudioProcessor*, int, float) override {}
]==])
set(pulvex_answer_request_new [==[
private:
    // Edited in the build: the fields of a patch:Set or patch:Get that an event carries, read once.
    // An object too short to hold its type, and a patch:Set without a property or a value, are
    // malformed.
    struct PatchMessage
    {
        LV2_URID type = 0; // 0 for any other event
        const LV2_Atom* subject = nullptr;
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        bool isMalformed = false;
    };

    PatchMessage readPatchMessage (const LV2_Atom_Event* event) const noexcept
    {
        PatchMessage message;

        if (event->body.type != mLV2_ATOM__Object && event->body.type != mLV2_ATOM__Blank)
            return message;

        if (event->body.size < sizeof (LV2_Atom_Object_Body))
        {
            message.isMalformed = true;
            return message;
        }

        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

        if (object->body.otype != mLV2_PATCH__Set && object->body.otype != mLV2_PATCH__Get)
            return message;

        message.type = object->body.otype;
        LV2_Atom_Object_Query query[] { { mLV2_PATCH__subject, &message.subject },
                                        { mLV2_PATCH__property, &message.property },
                                        { mLV2_PATCH__value, &message.value },
                                        LV2_ATOM_OBJECT_QUERY_END };
        lv2_atom_object_query (object, query);
        message.isMalformed = message.type == mLV2_PATCH__Set && (message.property == nullptr || message.value == nullptr);
        return message;
    }

    // Edited in the build: a patch:Get without a subject, or with this plug-in as its subject, is
    // answered; one for a property this plug-in lacks, or with a property that is not a URID, is
    // ignored.
    void answerPatchGet (const PatchMessage& message) noexcept
    {
        if (message.type != mLV2_PATCH__Get || ! patchSetHelper.isPlugin (message.subject))
            return;

        if (message.property == nullptr)
            parameters.requestReportOfAll();
        else if (message.property->type == mLV2_ATOM__URID && message.property->size == sizeof (LV2_URID))
            parameters.requestReport (reinterpret_cast<const LV2_Atom_URID*> (message.property)->body);
    }

    void audioProcessorParameterChanged (AudioProcessor*, int, float) override {}
]==])

set(pulvex_request_urids_old [==[
    X (LV2_PATCH__Set)
    X (LV2_STATE__StateChanged)
]==])
set(pulvex_request_urids_new [==[
    X (LV2_PATCH__Set)
    X (LV2_STATE__StateChanged)
    X (LV2_ATOM__Blank)
    X (LV2_ATOM__Object)
    X (LV2_ATOM__URID)
    X (LV2_PATCH__Get)
    X (LV2_PATCH__property)
    X (LV2_PATCH__subject)
    X (LV2_PATCH__value)
]==])

set(pulvex_lv2_patch_get_edits pulvex_finite_setting pulvex_report_request pulvex_drop_malformed pulvex_read_request
                               pulvex_answer_request pulvex_request_urids)
