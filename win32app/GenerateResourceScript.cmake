cmake_minimum_required(VERSION 3.25)

# Writes the Windows program's resource script from the dialog templates and
# the string table in resources/, so that the native window and the Qt one
# draw on the same tables: run as
#
#   cmake -DDIALOGS="100.json;102.json;129.json" -DSTRINGS=strings.json
#         -DPICTURES=<folder of the pictures' .bmp> -DICON=tavinel.ico
#         -DMANIFEST=tavinel.exe.manifest -DVERSION=1.3.0.1
#         -DOUTPUT=tavinel.rc -P GenerateResourceScript.cmake
#
# A control kind or style word that the script does not know stops it, so a
# new one in a template cannot pass unnoticed in the Windows window.

# A text as a resource-script string: quotes doubled, UTF-8 kept.
function(rc_string text out)
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The list of a JSON array's elements, as texts.
function(json_list json out)
  set(values "")
  string(JSON count LENGTH "${json}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON value GET "${json}" ${index})
      list(APPEND values "${value}")
    endforeach()
  endif()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

function(optional_member json member out)
  string(JSON value ERROR_VARIABLE missing GET "${json}" ${member})
  if(missing)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(dialog_styles styles out_style out_exstyle)
  set(style "DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION")
  set(exstyle "0")
  set(system_menu TRUE)
  foreach(word IN LISTS styles)
    if(word STREQUAL "systemMenu")
      set(system_menu TRUE)
    elseif(word STREQUAL "noSystemMenu")
      set(system_menu FALSE)
    elseif(word STREQUAL "minimizeBox")
      string(APPEND style " | WS_MINIMIZEBOX")
    elseif(word STREQUAL "applicationWindow")
      # Centred in the work area and shown in the task bar.
      string(APPEND style " | DS_CENTER")
      set(exstyle "WS_EX_APPWINDOW")
    elseif(word STREQUAL "toolWindow")
      set(exstyle "WS_EX_TOOLWINDOW")
    else()
      message(FATAL_ERROR "Dialog style '${word}' has no Windows counterpart here")
    endif()
  endforeach()
  if(system_menu)
    string(APPEND style " | WS_SYSMENU")
  endif()
  set(${out_style} "${style}" PARENT_SCOPE)
  set(${out_exstyle} "${exstyle}" PARENT_SCOPE)
endfunction()

# The window class and style of a control of `kind` with the template's
# style words.
function(control_class kind styles out_class out_style)
  set(style "WS_CHILD | WS_VISIBLE")
  if(kind STREQUAL "button")
    set(class "Button")
    string(APPEND style " | BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP")
  elseif(kind STREQUAL "defaultButton")
    set(class "Button")
    string(APPEND style " | BS_DEFPUSHBUTTON | WS_TABSTOP")
  elseif(kind STREQUAL "progress")
    set(class "msctls_progress32")
    string(APPEND style " | PBS_SMOOTH")
  elseif(kind STREQUAL "static")
    set(class "Static")
    string(APPEND style " | SS_NOPREFIX")
  elseif(kind STREQUAL "picture")
    set(class "Static")
    string(APPEND style " | SS_BITMAP")
  elseif(kind STREQUAL "edit")
    set(class "Edit")
    string(APPEND style " | WS_TABSTOP")
  elseif(kind STREQUAL "dropDownList")
    set(class "ComboBox")
    string(APPEND style " | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP")
  else()
    message(FATAL_ERROR "Control kind '${kind}' has no Windows counterpart here")
  endif()
  foreach(word IN LISTS styles)
    if(word STREQUAL "centre" AND kind STREQUAL "edit")
      string(APPEND style " | ES_CENTER")
    elseif(word STREQUAL "centre")
      string(APPEND style " | SS_CENTER")
    elseif(word STREQUAL "vcentre")
      string(APPEND style " | SS_CENTERIMAGE")
    elseif(word STREQUAL "ellipsis")
      string(APPEND style " | SS_ENDELLIPSIS")
    elseif(word STREQUAL "sunken")
      string(APPEND style " | SS_SUNKEN")
    elseif(word STREQUAL "border")
      string(APPEND style " | WS_BORDER")
    elseif(word STREQUAL "autoHScroll")
      string(APPEND style " | ES_AUTOHSCROLL")
    elseif(word STREQUAL "digitsOnly")
      string(APPEND style " | ES_NUMBER")
    elseif(word STREQUAL "sorted")
      string(APPEND style " | CBS_SORT")
    elseif(word STREQUAL "status" OR word STREQUAL "small")
      # The status panel and the outcome in it: the Windows window draws
      # the two itself (StatusPanel.h).
    else()
      message(FATAL_ERROR "Control style '${word}' has no Windows counterpart here")
    endif()
  endforeach()
  set(${out_class} "${class}" PARENT_SCOPE)
  set(${out_style} "${style}" PARENT_SCOPE)
endfunction()

# A picture is named by its bitmap's resource number, its file's own name.
function(picture_number picture out)
  get_filename_component(number "${picture}" NAME_WE)
  set(${out} "${number}" PARENT_SCOPE)
endfunction()

set(script "// Generated from resources/dialogs and resources/strings; edit those.\n")
string(APPEND script "#pragma code_page(65001)\n#include <windows.h>\n#include <commctrl.h>\n\n")
string(APPEND script "1 RT_MANIFEST \"${MANIFEST}\"\n")
string(APPEND script "128 ICON \"${ICON}\"\n\n")

set(bitmaps "")
set(list_strings "")
foreach(dialog_file IN LISTS DIALOGS)
  file(READ "${dialog_file}" dialog)
  get_filename_component(dialog_id "${dialog_file}" NAME_WE)
  string(JSON caption GET "${dialog}" caption)
  string(JSON width GET "${dialog}" size 0)
  string(JSON height GET "${dialog}" size 1)
  optional_member("${dialog}" style style_json)
  set(styles "")
  if(style_json)
    json_list("${style_json}" styles)
  endif()
  dialog_styles("${styles}" style exstyle)
  rc_string("${caption}" caption)
  string(APPEND script "${dialog_id} DIALOGEX 0, 0, ${width}, ${height}\n"
                       "STYLE ${style}\nEXSTYLE ${exstyle}\nCAPTION ${caption}\n"
                       "FONT 8, \"MS Shell Dlg\", 400, 0, 1\nBEGIN\n")
  string(JSON control_count LENGTH "${dialog}" controls)
  math(EXPR last "${control_count} - 1")
  foreach(index RANGE ${last})
    string(JSON control GET "${dialog}" controls ${index})
    string(JSON kind GET "${control}" kind)
    # The file chooser is a system dialog on Windows, opened by the button.
    if(kind STREQUAL "fileChooser")
      continue()
    endif()
    optional_member("${control}" id id)
    if(id STREQUAL "")
      set(id -1)
    endif()
    optional_member("${control}" text text)
    optional_member("${control}" style control_style_json)
    set(control_styles "")
    if(control_style_json)
      json_list("${control_style_json}" control_styles)
    endif()
    control_class("${kind}" "${control_styles}" class control_style)
    string(JSON x GET "${control}" rect 0)
    string(JSON y GET "${control}" rect 1)
    string(JSON w GET "${control}" rect 2)
    string(JSON h GET "${control}" rect 3)
    if(kind STREQUAL "picture")
      string(JSON picture GET "${control}" picture)
      picture_number("${picture}" number)
      list(APPEND bitmaps ${number})
      set(text_field "${number}")
    else()
      rc_string("${text}" text_field)
    endif()
    string(APPEND script "    CONTROL ${text_field}, ${id}, \"${class}\", ${control_style}, ${x}, ${y}, ${w}, ${h}\n")
    # A control's strings are numbered from its id times 16: a list's items
    # from there on, its description (what it is for) at 15.
    optional_member("${control}" description description)
    if(description AND id GREATER 0)
      math(EXPR string_id "${id} * 16 + 15")
      rc_string("${description}" description)
      string(APPEND list_strings "    ${string_id}, ${description}\n")
    endif()
    optional_member("${control}" items items_json)
    if(items_json)
      json_list("${items_json}" items)
      set(item_number 0)
      foreach(item IN LISTS items)
        math(EXPR string_id "${id} * 16 + ${item_number}")
        rc_string("${item}" item)
        string(APPEND list_strings "    ${string_id}, ${item}\n")
        math(EXPR item_number "${item_number} + 1")
      endforeach()
    endif()
  endforeach()
  string(APPEND script "END\n\n")
endforeach()

list(REMOVE_DUPLICATES bitmaps)
foreach(number IN LISTS bitmaps)
  string(APPEND script "${number} BITMAP \"${PICTURES}/${number}.bmp\"\n")
endforeach()

file(READ "${STRINGS}" strings)
string(JSON string_count LENGTH "${strings}")
string(APPEND script "\nSTRINGTABLE\nBEGIN\n")
if(string_count GREATER 0)
  math(EXPR last "${string_count} - 1")
  foreach(index RANGE ${last})
    string(JSON string_id MEMBER "${strings}" ${index})
    string(JSON text GET "${strings}" ${string_id})
    rc_string("${text}" text)
    string(APPEND script "    ${string_id}, ${text}\n")
  endforeach()
endif()
string(APPEND script "${list_strings}END\n\n")

# The version block: 1.3.0.1 as four numbers and as text.
string(REPLACE "." "," version_numbers "${VERSION}")
string(APPEND script
  "VS_VERSION_INFO VERSIONINFO\n"
  "FILEVERSION ${version_numbers}\nPRODUCTVERSION ${version_numbers}\n"
  "FILEFLAGSMASK VS_FFI_FILEFLAGSMASK\nFILEFLAGS 0\nFILEOS VOS_NT_WINDOWS32\n"
  "FILETYPE VFT_APP\nFILESUBTYPE 0\nBEGIN\n"
  "    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"040C04B0\"\n        BEGIN\n"
  "            VALUE \"CompanyName\", \"Tavinel\"\n"
  "            VALUE \"FileDescription\", \"Tavinel Receiver\"\n"
  "            VALUE \"FileVersion\", \"${VERSION}\"\n"
  "            VALUE \"InternalName\", \"tavinel\"\n"
  "            VALUE \"LegalCopyright\", \"(c) 2026 Tavinel\"\n"
  "            VALUE \"OriginalFilename\", \"tavinel.exe\"\n"
  "            VALUE \"ProductName\", \"Tavinel Receiver\"\n"
  "            VALUE \"ProductVersion\", \"${VERSION}\"\n"
  "        END\n    END\n"
  "    BLOCK \"VarFileInfo\"\n    BEGIN\n        VALUE \"Translation\", 0x040C, 1200\n    END\n"
  "END\n")

file(WRITE "${OUTPUT}.new" "${script}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
