-- Pulvex in a real DAW: run by Ardour's headless Lua interpreter with its Dummy audio backend, whose
-- inputs play a test signal. Two steps, each in a fresh interpreter, as a user would work:
--   build:  a session with two tracks fed the same input: "Shaped" carries Pulvex, "Reference" the
--           same signal with its polarity inverted, so that the master bus holds what Pulvex changes.
--           At neutral settings the master must be silent to the bit; at a shaped setting it must not.
--           Then the plug-in gets settings of its own and the session is saved.
--   reload: the saved session loaded again; the plug-in must shape the audio, hand Ardour the very
--           state it saved, and Ardour's own controls must show the saved settings (LV2: each in
--           its unit).
--           Then (LV2) a factory preset, loaded from Ardour's own list of the plug-in's presets,
--           must set the state it holds.
-- A third step, window, serves the tests of the plug-in's window in Ardour's own: a session with the
-- plug-in at its defaults on a track "Shaped", saved so that Ardour opens the plug-in's window with
-- the session, as it reopens a window that was open when a user saved.
-- Environment: PULVEX_FORMAT (VST3 or LV2), PULVEX_PLUGIN (the name or URI Ardour knows it by),
-- PULVEX_SESSION (a folder for the session), PULVEX_STEP (build, reload or window).
-- Exit codes: 0 passed, 3 a check failed; anything else is Ardour's own trouble.

local format = os.getenv("PULVEX_FORMAT")
local plugin_id = os.getenv("PULVEX_PLUGIN")
local folder = os.getenv("PULVEX_SESSION")
local step = os.getenv("PULVEX_STEP")
local name = "pulvex-check"

local function fail(message)
  print("FAILED: " .. message)
  io.stdout:flush()
  os.exit(3)
end

local function check(condition, message)
  if not condition then fail(message) end
end

-- The plug-in's settings, as fractions of each parameter's range (all are linear), so that the same
-- numbers serve VST3 (which Ardour shows normalised) and LV2 (shown in the parameter's own units).
local neutral = { attack = 0.5, sustain = 0.5, speed = 0.5, outputTrim = 24 / 36, bypass = 0 }
local shaped = { attack = 1.0, sustain = 0.0, speed = 1.0, outputTrim = 24 / 36, bypass = 0 }
local saved = { attack = 0.75, sustain = 0.375, speed = 0.2, outputTrim = 20.5 / 36, bypass = 0 }
local names = { attack = "Attack", sustain = "Sustain", speed = "Speed", outputTrim = "Output", bypass = "Bypass" }

local function find_control(insert, id)
  local automatable = insert:to_automatable()
  for parameter in automatable:all_automatable_params():iter() do
    local control = automatable:automation_control(parameter, false)
    local shown = control:name()
    -- A parameter shows its name (an LV2 control port's name is the parameter's). The plug-in's
    -- Bypass is the first of two "Bypass" entries in VST3 (the second is the host's).
    if shown == names[id] then
      return control
    end
  end
  fail("the plug-in shows no parameter " .. id)
end

local function set_settings(insert, settings)
  for id, fraction in pairs(settings) do
    local control = find_control(insert, id)
    control:set_value(control:lower() + fraction * (control:upper() - control:lower()),
                      PBD.GroupControlDisposition.NoGroup)
  end
end

local function fraction_of(control)
  return (control:get_value() - control:lower()) / (control:upper() - control:lower())
end

-- Waits until the engine has processed this many more samples: the plug-in has then run with what
-- was set before the call (a slow machine makes this slower, never wrong).
local function wait_for_processing(samples)
  local target = AudioEngine:processed_samples() + samples
  local last, still = AudioEngine:processed_samples(), 0
  while last < target do
    ARDOUR.LuaAPI.usleep(10000)
    local now = AudioEngine:processed_samples()
    still = now == last and still + 1 or 0
    check(still < 3000, "the engine processed no audio for 30 s")
    last = now
  end
end

-- The loudest sample on the master bus over a second of audio, in dBFS, once the plug-in has taken
-- its settings and its followers have settled over half a second.
local function master_peak_db()
  local meter = Session:master_out():peak_meter()
  wait_for_processing(Session:nominal_sample_rate() // 2)
  meter:reset_max()
  wait_for_processing(Session:nominal_sample_rate())
  return math.max(meter:meter_level(0, ARDOUR.MeterType.MeterMaxPeak),
                  meter:meter_level(1, ARDOUR.MeterType.MeterMaxPeak))
end

local function read_file(path)
  local file = io.open(path, "r")
  check(file ~= nil, "cannot read " .. path)
  local text = file:read("a")
  file:close()
  return text
end

-- Saves the session and returns the plug-in's own state as Ardour stored it: for VST3 the
-- component state in the session file, for LV2 the state file that the session file names.
local function save_and_read_plugin_state()
  check(Session:save_state("", false, false, false, false, false) == 0, "could not save the session")
  local session_text = read_file(folder .. "/" .. name .. "/" .. name .. ".ardour")
  local state
  if format == "VST3" then
    state = session_text:match("<chunk>([^<]*)</chunk>")
  else
    local processor = session_text:match('<Processor id="(%d+)" name="VorlanLabs Pulvex"')
    local state_dir = session_text:match('<lv2 [^>]*state%-dir="([^"]*)"')
    check(processor ~= nil and state_dir ~= nil, "the session file names no LV2 state")
    local ttl = read_file(folder .. "/" .. name .. "/plugins/" .. processor .. "/" .. state_dir .. "/state.ttl")
    state = ttl:match(':StateString> "([^"]*)"')
  end
  check(state ~= nil and #state > 100, "Ardour stored no state of the plug-in")
  return state
end

-- The parameters a state string holds (the framework's base64 form, "<size>.<characters>", each
-- character six bits, lowest first, of the saved blob, whose text holds one PARAM element each).
local function parameters_of(state)
  local alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
  local size, characters = state:match("^(%d+)%.(.*)$")
  check(size ~= nil, "a state string not in the framework's form")
  local bytes = {}
  for i = 1, tonumber(size) do bytes[i] = 0 end
  local bit = 0
  for c in characters:gmatch(".") do
    local value = alphabet:find(c, 1, true) - 1
    for b = 0, 5 do
      local byte = (bit + b) // 8 + 1
      if (value >> b) & 1 == 1 and byte <= #bytes then
        bytes[byte] = bytes[byte] | (1 << ((bit + b) % 8))
      end
    end
    bit = bit + 6
  end
  local text = string.char(table.unpack(bytes))
  local values = {}
  for id, value in text:gmatch('<PARAM id="([^"]*)" value="([^"]*)"') do values[id] = value end
  return values
end

local function route_peak_db(route)
  local meter = route:peak_meter()
  meter:reset_max()
  wait_for_processing(Session:nominal_sample_rate() * 3 // 10)
  return meter:meter_level(0, ARDOUR.MeterType.MeterMaxPeak)
end

local function feed_from_first_input(track)
  local input = track:input()
  input:disconnect_all(nil)
  for channel = 0, 1 do
    check(input:connect(input:audio(channel), "system:capture_1", nil) == 0, "cannot connect " .. track:name())
  end
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
end

local function plugin_insert(track)
  local processor = track:nth_plugin(0)
  check(not processor:isnil(), "track " .. track:name() .. " carries no plug-in")
  return processor:to_insert()
end

local state_file = folder .. "/saved-plugin-state.txt"
-- One processing thread: the Dummy backend makes its test signal when a track first asks for it in
-- a cycle, and tracks on two threads could ask at once and hear different clicks. Track inputs are
-- wired here alone: Ardour's own wiring of new tracks runs later, on a thread of its own.
ARDOUR.config():set_processor_usage(1)
ARDOUR.config():set_input_auto_connect(ARDOUR.AutoConnectOption.ManualConnect)
local function use_dummy_backend()
  local backend = AudioEngine:set_backend("None (Dummy)", "", "")
  check(backend ~= nil, "no Dummy backend")
  backend:set_device_name("Impulses") -- clicks: transients for the shaper, the same on every track
  backend:set_sample_rate(48000)
end

if step == "window" then
  -- The backend the window's Ardour will use, so that it finds the session's engine unchanged.
  use_dummy_backend()
  check(create_session(folder .. "/" .. name, name, 48000) ~= nil, "could not create the session")
  local list = Session:new_audio_track(2, 2, nil, 1, "Shaped", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
  check(list:size() == 1, "could not add track Shaped")
  local plugin_type = format == "LV2" and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
  local processor = ARDOUR.LuaAPI.new_plugin(Session, plugin_id, plugin_type, "")
  check(not processor:isnil(), "Ardour does not find the " .. format .. " " .. plugin_id)
  check(list:front():add_processor_by_index(processor, 0, nil, true) == 0, "could not insert the plug-in")
  check(Session:save_state("", false, false, false, false, false) == 0, "could not save the session")
  -- Ardour names a processor's window after its track and itself.
  print("window: P-" .. list:front():to_stateful():id():to_s() .. "-" .. processor:to_stateful():id():to_s())
  close_session()
elseif step == "build" then
  use_dummy_backend()
  local session = create_session(folder .. "/" .. name, name, 48000)
  check(session ~= nil, "could not create the session")
  local tracks = {}
  for _, track_name in ipairs({ "Shaped", "Reference" }) do
    local list = Session:new_audio_track(2, 2, nil, 1, track_name, ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true)
    check(list:size() == 1, "could not add track " .. track_name)
    tracks[track_name] = list:front()
    feed_from_first_input(tracks[track_name])
  end
  tracks.Reference:phase_control():set_phase_invert(0, true)
  tracks.Reference:phase_control():set_phase_invert(1, true)

  local plugin_type = format == "LV2" and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
  local processor = ARDOUR.LuaAPI.new_plugin(Session, plugin_id, plugin_type, "")
  check(not processor:isnil(), "Ardour does not find the " .. format .. " " .. plugin_id)
  check(tracks.Shaped:add_processor_by_index(processor, 0, nil, true) == 0, "could not insert the plug-in")
  local insert = processor:to_insert()

  local input_db = route_peak_db(tracks.Shaped)
  check(input_db > -20, "no test signal reaches the track (" .. input_db .. " dBFS)")

  set_settings(insert, neutral)
  local neutral_db = master_peak_db()
  print(string.format("neutral: difference peaks at %.1f dBFS (the track at %.1f dBFS)", neutral_db, input_db))
  check(neutral_db < -300, "neutral settings changed the audio: the difference peaks at " .. neutral_db .. " dBFS")

  set_settings(insert, shaped)
  local shaped_db = master_peak_db()
  print(string.format("attack +100 %%, sustain -100 %%: difference peaks at %.1f dBFS", shaped_db))
  check(shaped_db > -60, "the shaped setting left the audio unchanged (" .. shaped_db .. " dBFS)")

  set_settings(insert, saved)
  wait_for_processing(8192) -- the settings reach the plug-in with the next blocks
  local file = io.open(state_file, "w")
  file:write(save_and_read_plugin_state())
  file:close()
  close_session()
  print("saved with attack +50 %, sustain -25 %, speed 20 %, output -3.5 dB")
elseif step == "reload" then
  use_dummy_backend()
  local session = load_session(folder .. "/" .. name, name)
  check(session ~= nil, "could not load the saved session")
  local shaped_track = Session:route_by_name("Shaped"):to_track()
  check(not shaped_track:isnil(), "the saved session has no track Shaped")
  local insert = plugin_insert(shaped_track)
  local reloaded_db = master_peak_db()
  print(string.format("reloaded: difference peaks at %.1f dBFS", reloaded_db))
  check(reloaded_db > -60, "the reloaded plug-in leaves the audio unchanged: its settings did not come back")
  -- What the plug-in hands Ardour to save now must be what it handed over before: its whole state
  -- came back.
  check(save_and_read_plugin_state() == read_file(state_file), "the plug-in's state after reloading differs from the saved one")
  print("the plug-in's state after reloading is the saved one, to the byte")
  -- Ardour's own controls show the saved settings without the plug-in's window: it reads a VST3
  -- plug-in's parameters from the plug-in, and restores an LV2 plug-in's control ports itself.
  local function check_controls_show(settings, what)
    local wrong = {}
    for id, fraction in pairs(settings) do
      local restored = fraction_of(find_control(insert, id))
      print(string.format("%s: %.4f of its range (%s %.4f)", id, restored, what, fraction))
      if math.abs(restored - fraction) > 1e-4 then wrong[#wrong + 1] = id end
    end
    check(#wrong == 0, "Ardour's controls that do not show the " .. what .. " settings: " .. table.concat(wrong, ", "))
  end
  check_controls_show(saved, "saved")
  -- Each LV2 control is shown in its unit, as the VST3 shows it beside the value.
  if format == "LV2" then
    local units = { attack = "%%", sustain = "%%", speed = "%%", outputTrim = "dB" }
    for id, unit in pairs(units) do
      local shown_format = find_control(insert, id):desc().print_fmt
      check(shown_format:find(unit, 1, true) ~= nil,
            "Ardour shows " .. id .. " as '" .. shown_format .. "', without its unit " .. unit)
    end
  end

  -- A factory preset from Ardour's list of the bundle's presets, while bypassed: the plug-in then
  -- saves every value the preset holds, and keeps its bypass, which no preset holds. (Ardour lists
  -- the VST3's .vstpreset files too, but loading one from
  -- Debian's Ardour 7 headless interpreter never returned, with any preset file tried, ours or a
  -- single one; the VST3 presets are applied through JUCE's VST3 hosting in the host-level tests.)
  if format == "LV2" then
    local plugin = insert:plugin(0)
    find_control(insert, "bypass"):set_value(1, PBD.GroupControlDisposition.NoGroup)
    wait_for_processing(8192)
    local preset = plugin:preset_by_label("Punchy Kick")
    check(preset ~= nil and preset.label == "Punchy Kick", "Ardour lists no factory preset Punchy Kick")
    check(plugin:load_preset(preset), "Ardour could not load the factory preset Punchy Kick")
    wait_for_processing(8192)
    local presets = read_file(os.getenv("HOME") .. "/.lv2/VorlanLabs Pulvex.lv2/presets.ttl")
    local expected = presets:match('punchy%-kick>.-:StateString> "([^"]*)"')
    check(expected ~= nil, "presets.ttl holds no Punchy Kick")
    local held = parameters_of(expected)
    check(held.bypass == nil, "the preset Punchy Kick holds bypass")
    local saved_values = parameters_of(save_and_read_plugin_state())
    for id, value in pairs(held) do
      check(saved_values[id] == value, "after Punchy Kick the plug-in saves " .. id .. " " .. tostring(saved_values[id])
                                       .. ", not the preset's " .. value)
    end
    check(tonumber(saved_values.bypass) == 1, "Punchy Kick switched bypass to " .. tostring(saved_values.bypass))
    check_controls_show({ attack = 0.8, sustain = 0.425, speed = 0.45, outputTrim = 19 / 36, bypass = 1 }, "Punchy Kick")
    print("the factory preset Punchy Kick set its values and Ardour's controls, and left bypass engaged")
  end
  close_session()
else
  fail("PULVEX_STEP must be build, reload or window")
end

io.stdout:flush()
quit()
