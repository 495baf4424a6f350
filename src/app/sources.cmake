# Sources of src/app: window-free rules and Qt windows.
