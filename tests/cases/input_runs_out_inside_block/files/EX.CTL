5
aaa
* end
